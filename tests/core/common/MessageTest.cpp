#include "core/common/Message.h"

#include <gtest/gtest.h>

using namespace tarnsize;

TEST(Message, OneLineJoinsTitleAndTextAndFoldsLineBreaks) {
    struct Case {
        QString title, text, expected;
    };
    const Case cases[] = {
        {"File Error", "Error: File not Found in Rainfall Folder",
         "File Error: Error: File not Found in Rainfall Folder"},
        {"Warning", "Line one\r\nline two\nthree", "Warning: Line one line two three"},
        {"", "Only text", "Only text"},
        {"Only title", "", "Only title"},
    };
    for (const Case& c : cases) {
        Message m{c.title, c.text};
        EXPECT_EQ(m.oneLine(), c.expected) << c.title.toStdString();
    }
}

TEST(Message, RecordingSinkKeepsMessagesAndAnswersAsPreset) {
    RecordingMessageSink sink(MessageAnswer::No);
    EXPECT_EQ(sink.show({"Save", "Save changes?", MessageIcon::Question, MessageButtons::YesNo}), MessageAnswer::No);
    ASSERT_EQ(sink.messages.size(), 1);
    EXPECT_EQ(sink.messages.front().title, "Save");
}
