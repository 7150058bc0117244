#pragma once
// Messages for the user: what the windows show in a message box, the command line prints and the
// tests record. Logic never opens a window; it hands a Message to a MessageSink.
#include <QString>
#include <QStringList>

namespace tarnsize {

enum class MessageIcon { None, Information, Warning, Critical, Question };

// The buttons a message offers; the answer is one of them.
// SaveDiscardCancel: the question before unsaved work would be lost ("Save", "Discard", "Cancel").
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel, SaveDiscardCancel };
enum class MessageAnswer { Ok, Cancel, Yes, No, Save, Discard };

struct Message {
    QString title;
    QString text;
    MessageIcon icon = MessageIcon::None;
    MessageButtons buttons = MessageButtons::Ok;

    bool isEmpty() const { return title.isEmpty() && text.isEmpty(); }
    // "title: text" on one line, line breaks folded to blanks (for the command line and logs).
    QString oneLine() const;
};

// Where messages go. The desktop program shows message boxes; the command line prints to standard
// error and answers questions with a fixed answer; tests record them.
class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual MessageAnswer show(const Message& message) = 0;
};

// Records every message and answers with the next of `answers`, or the preset answer when none is
// left (tests, batch runs).
class RecordingMessageSink final : public MessageSink {
public:
    explicit RecordingMessageSink(MessageAnswer answer = MessageAnswer::Ok) : answer_(answer) {}
    MessageAnswer show(const Message& message) override {
        messages.push_back(message);
        return answers.isEmpty() ? answer_ : answers.takeFirst();
    }
    QList<Message> messages;
    QList<MessageAnswer> answers;

private:
    MessageAnswer answer_;
};

} // namespace tarnsize
