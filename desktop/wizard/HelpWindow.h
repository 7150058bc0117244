#pragma once
// The help window: the edition's help file (one HTML file per help name) in a browser, opened at a
// topic, the anchor "#topic-N". Links inside the file are followed in the window; web addresses open
// in the desktop's browser. A help file that is missing is a message, and no window opens.
#include <QWidget>

class QTextBrowser;

namespace tarnsize {

class MessageSink;

class HelpWindow final : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(MessageSink& messages, QWidget* parent = nullptr);

    // Shows `helpFile` (full path) at topic `topic`; a missing file is a message and no window.
    // Returns whether the window shows the file.
    bool showTopic(const QString& helpFile, int topic);

    // The browser, for tests: its source is the file with the fragment "topic-N".
    const QTextBrowser* browser() const { return browser_; }

    // The message shown when the help file is missing.
    static QString MissingFileText(const QString& helpFile);

private:
    MessageSink& messages_;
    QTextBrowser* browser_ = nullptr;
};

} // namespace tarnsize
