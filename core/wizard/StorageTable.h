#pragma once
// The storage-discharge table of step 3 while it is being edited: up to 20 points as the texts of
// their two cells (storage in the project's storage unit, discharge in the flow unit the user sees),
// the first being the (0, 0) point, and the cell the user is on. The commands of the step (insert,
// delete, sort, clear, the point count) work on the texts; the texts become numbers of the project
// only when the step is left and every cell has passed the check.
#include "core/common/Message.h"

#include <QList>
#include <QString>

#include <array>
#include <optional>

namespace tarnsize {

struct Project;

class StorageTable {
public:
    static constexpr int kMaxPoints = 20; // points, the (0, 0) point included
    static constexpr int kStorageColumn = 0;
    static constexpr int kDischargeColumn = 1;

    // What a command did.
    enum class Outcome { Done, Ignored, LimitReached };

    // A cell that failed the check and the message to show (the editor opens on the cell).
    struct Problem {
        Message message;
        int row;    // 1-based point number
        int column; // kStorageColumn or kDischargeColumn
    };

    // The points of `project` (`StoragePointCount` of them, discharge shown with FlowUnitsToExternal),
    // the current cell (1, 0).
    void load(const Project& project);

    int count() const { return static_cast<int>(rows_.size()); }
    QString cell(int row, int column) const { return rows_.at(row - 1)[static_cast<size_t>(column)]; }
    void setCell(int row, int column, const QString& text) { rows_[row - 1][static_cast<size_t>(column)] = text; }
    int currentRow() const { return currentRow_; }
    int currentColumn() const { return currentColumn_; }
    // Makes a cell current (clamped into the table).
    void setCurrent(int row, int column);

    // Enter or Tab in the editor: the next column of the row, else the first column of the next row;
    // on the last cell the current cell stays.
    void moveOn();

    // "Insert Row Before Highlight": a point "0", "0" before the current row, which moves down (the new
    // point becomes current). At 20 points nothing changes: LimitReached.
    Outcome insertBefore();
    // "Insert Row After Highlight": below the current row (the new point becomes current), or appended
    // after the last one (the current row stays). At 20 points: LimitReached.
    Outcome insertAfter();
    // "Delete Highlighted Row": removes the current point; the only point left is set to "0", "0".
    // Returns the current cell's text afterwards (what the editor shows).
    QString deleteCurrent();
    // "Sort Storage Table": the points in ascending order of storage (a text that is no number counts
    // as 0); points of equal storage keep their order.
    void sortByStorage();
    // "Clear": one point "0", "0", current cell (1, 0).
    void clear();
    // The "Number of Storage Points" box changed to `text`: an empty or non-numeric text, a value of
    // 1 or less, or the current count is Ignored; above 20 the table gets 20 points (LimitReached);
    // otherwise the table gets the rounded count (new points with empty cells, Done).
    Outcome setCountText(const QString& text);
    // The count the box's `text` asks for when setCountText would act on it (20 at most), else nothing.
    std::optional<int> countAskedBy(const QString& text) const;
    // Whether a point from `row` (1-based) on holds a value: a cell that is neither empty nor "0". Such
    // points are not cut off or cleared without asking.
    bool holdsValuesFrom(int row) const;
    // Whether the points differ from the ones loaded (edits that store() would write).
    bool edited() const { return rows_ != loaded_; }

    // The check of leaving the step, with the unit labels of `project` for its message: the first
    // point must read exactly "0" and "0"; every later cell must hold a number other than 0.
    std::optional<Problem> check(const Project& project) const;
    // Writes the points into `project` (`StoragePointCount`, `Storage`, `Discharge` through
    // FlowUnitsToInternal). Call after check() passed. Returns whether the points differ from the
    // ones loaded (nothing is written when they do not).
    bool store(Project& project) const;

private:
    QList<std::array<QString, 2>> rows_{{QStringLiteral("0"), QStringLiteral("0")}};
    QList<std::array<QString, 2>> loaded_ = rows_;
    int currentRow_ = 1;
    int currentColumn_ = kStorageColumn;
};

} // namespace tarnsize
