#pragma once
// The key filter of the wizard's numeric boxes: installed on a text box, it discards every typed
// character that ValidateNumericEditing refuses ("0" to "9", ".", ",", "n", Enter and Backspace pass).
// It judges only what a key types: keys that type nothing (Tab, Backtab, Delete, the arrows, Home,
// End) and shortcuts with Ctrl, Alt or Meta keep their normal meaning, so that Tab moves on to the
// next box; what a box holds is checked when its page is left.
#include <QObject>

#include <functional>

namespace tarnsize {

class NumericKeyFilter final : public QObject {
public:
    explicit NumericKeyFilter(QObject* parent = nullptr) : QObject(parent) {}

    // Installs one filter, owned by `box`, on `box`. `minusRefused`, when given, is called when a typed
    // "-" is discarded (a box whose value cannot be negative says so).
    static void install(QObject* box, std::function<void()> minusRefused = {});

    // Whether a key press typing `text` with `modifiers` reaches the box: a shortcut, or a text whose
    // printable characters all pass ValidateNumericEditing (control characters such as the Tab and
    // Delete keys' type nothing into the box).
    static bool accepts(const QString& text, Qt::KeyboardModifiers modifiers);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> minusRefused_;
};

} // namespace tarnsize
