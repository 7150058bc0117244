#include "core/wizard/StorageTable.h"

#include "core/project/NumberFormat.h"
#include "core/project/Project.h"
#include "core/project/Units.h"
#include "core/wizard/BoxNumber.h"

#include <algorithm>
#include <cmath>

namespace tarnsize {
namespace {

const QString kZero = QStringLiteral("0");
const QString kTableErrorTitle = QStringLiteral("Error entering storage-discharge values");

} // namespace

void StorageTable::load(const Project& project) {
    rows_.clear();
    const int count = std::clamp(project.StoragePointCount, 1, kMaxPoints);
    for (int i = 0; i < count; ++i) {
        const auto at = static_cast<size_t>(i);
        rows_.push_back(
            {ShortestText(project.Storage[at]), ShortestText(FlowUnitsToExternal(project, project.Discharge[at]))});
    }
    loaded_ = rows_;
    setCurrent(1, kStorageColumn);
}

void StorageTable::setCurrent(int row, int column) {
    currentRow_ = std::clamp(row, 1, count());
    currentColumn_ = std::clamp(column, int{kStorageColumn}, int{kDischargeColumn});
}

void StorageTable::moveOn() {
    if (currentColumn_ < kDischargeColumn) {
        ++currentColumn_;
    } else if (currentRow_ < count()) {
        ++currentRow_;
        currentColumn_ = kStorageColumn;
    }
}

StorageTable::Outcome StorageTable::insertBefore() {
    if (count() >= kMaxPoints) return Outcome::LimitReached;
    rows_.insert(currentRow_ - 1, {kZero, kZero});
    return Outcome::Done;
}

StorageTable::Outcome StorageTable::insertAfter() {
    if (currentRow_ < count()) {
        if (count() >= kMaxPoints) return Outcome::LimitReached;
        ++currentRow_;
        return insertBefore();
    }
    if (count() >= kMaxPoints) return Outcome::LimitReached;
    rows_.push_back({kZero, kZero});
    return Outcome::Done;
}

QString StorageTable::deleteCurrent() {
    if (count() == 1) {
        rows_[0] = {kZero, kZero};
        return kZero;
    }
    rows_.removeAt(currentRow_ - 1);
    setCurrent(currentRow_, currentColumn_);
    return cell(currentRow_, currentColumn_);
}

void StorageTable::sortByStorage() {
    const auto storage = [](const std::array<QString, 2>& row) {
        return BoxNumber(row[kStorageColumn]).value_or(0.0f);
    };
    std::stable_sort(rows_.begin(), rows_.end(), [&](const auto& a, const auto& b) { return storage(a) < storage(b); });
}

void StorageTable::clear() {
    rows_ = {{kZero, kZero}};
    setCurrent(1, kStorageColumn);
}

std::optional<int> StorageTable::countAskedBy(const QString& text) const {
    const auto value = BoxNumber(text);
    if (!value || *value <= 1.0f) return std::nullopt;
    return *value > static_cast<float>(kMaxPoints) ? kMaxPoints : static_cast<int>(std::lround(*value));
}

bool StorageTable::holdsValuesFrom(int row) const {
    for (int r = std::max(row, 1); r <= count(); ++r)
        for (const QString& text : rows_.at(r - 1))
            if (!text.trimmed().isEmpty() && text.trimmed() != kZero) return true;
    return false;
}

StorageTable::Outcome StorageTable::setCountText(const QString& text) {
    const auto asked = countAskedBy(text);
    if (!asked) return Outcome::Ignored;
    const bool aboveLimit = *BoxNumber(text) > static_cast<float>(kMaxPoints);
    const int wanted = *asked;
    if (wanted == count()) return aboveLimit ? Outcome::LimitReached : Outcome::Ignored;
    while (count() < wanted) rows_.push_back({QString(), QString()});
    while (count() > wanted) rows_.removeLast();
    setCurrent(currentRow_, currentColumn_);
    return aboveLimit ? Outcome::LimitReached : Outcome::Done;
}

std::optional<StorageTable::Problem> StorageTable::check(const Project& project) const {
    const UnitLabels labels = LabelsFor(project);
    if (cell(1, kStorageColumn) != kZero || cell(1, kDischargeColumn) != kZero) {
        const QString text = QStringLiteral("The first storage-discharge entry must be 0 ") +
                             BareUnit(labels.StorageLabel) + QStringLiteral(" and 0 ") + BareUnit(labels.FlowLabel) +
                             QStringLiteral(".");
        const int column = cell(1, kStorageColumn) != kZero ? kStorageColumn : kDischargeColumn;
        return Problem{Message{kTableErrorTitle, text, MessageIcon::Information}, 1, column};
    }
    // A later point of storage or discharge 0, in any spelling ("0", "0.0", "00"), would repeat the
    // (0, 0) point or stop the outflow: only non-zero numbers are accepted.
    const auto nonZeroNumber = [](const QString& text) {
        const auto value = BoxNumber(text);
        return value && *value != 0.0f;
    };
    for (int row = 2; row <= count(); ++row) {
        for (int column : {int{kStorageColumn}, int{kDischargeColumn}}) {
            if (!nonZeroNumber(cell(row, column))) {
                return Problem{
                    Message{kTableErrorTitle,
                            QStringLiteral("Only non-zero numeric entries are possible in the storage table."),
                            MessageIcon::Information},
                    row, column};
            }
        }
    }
    return std::nullopt;
}

bool StorageTable::store(Project& project) const {
    // Cells as they were loaded stand for the stored values: writing them back would only add the
    // rounding of the flow conversion.
    if (rows_ == loaded_ && project.StoragePointCount == count()) return false;
    project.StoragePointCount = count();
    for (int row = 1; row <= count(); ++row) {
        const auto at = static_cast<size_t>(row - 1);
        project.Storage[at] = BoxNumber(cell(row, kStorageColumn)).value_or(0.0f);
        project.Discharge[at] = FlowUnitsToInternal(project, BoxNumber(cell(row, kDischargeColumn)).value_or(0.0f));
    }
    return true;
}

} // namespace tarnsize
