#pragma once
// The help window: the edition's help file in a browser, opened at a topic ("#topic-N").
#include <QWidget>

namespace tarnsize {

class MessageSink;

class HelpWindow final : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(MessageSink& messages, QWidget* parent = nullptr);

    // Shows `helpFile` at topic `topic`; a missing file is a message and no window.
    void showTopic(const QString& helpFile, int topic);

private:
    MessageSink& messages_;
};

}  // namespace tarnsize
