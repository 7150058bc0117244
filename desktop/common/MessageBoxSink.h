#pragma once
// The desktop program's message sink: a modal QMessageBox with the message's title, text, icon
// and buttons.
#include "core/common/Message.h"

class QWidget;

namespace tarnsize {

class MessageBoxSink final : public MessageSink {
public:
    explicit MessageBoxSink(QWidget* parent = nullptr) : parent_(parent) {}
    MessageAnswer show(const Message& message) override;

private:
    QWidget* parent_;
};

} // namespace tarnsize
