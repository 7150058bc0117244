#include "core/startup/DesktopLinks.h"

#include <gtest/gtest.h>

namespace tarnsize {
namespace {

TEST(DesktopLinks, AnAddressWithoutHttpGetsItInFront) {
    const struct {
        const char *address, *url;
    } cases[] = {
        {"www.dostra-civil.example/faq", "http://www.dostra-civil.example/faq"},
        {"https://www.brennex-stormwater.example", "https://www.brennex-stormwater.example"},
        {"HTTP://EXAMPLE.ORG", "http://example.org"},
    };
    for (const auto& c : cases) EXPECT_EQ(WebPageUrl(c.address), QUrl(QString::fromLatin1(c.url))) << c.address;
}

TEST(DesktopLinks, AFailedOpenIsReportedWithTheAddressOrPath) {
    QList<QUrl> opened;
    const UrlOpener works = [&](const QUrl& url) {
        opened << url;
        return true;
    };
    const UrlOpener fails = [](const QUrl&) { return false; };

    EXPECT_FALSE(OpenWebPage("www.x.example", works).has_value());
    EXPECT_FALSE(OpenDocument("/opt/tarnsize/Manual.pdf", works).has_value());
    EXPECT_EQ(opened, (QList<QUrl>{QUrl("http://www.x.example"), QUrl::fromLocalFile("/opt/tarnsize/Manual.pdf")}));

    const auto web = OpenWebPage("www.x.example", fails);
    ASSERT_TRUE(web.has_value());
    EXPECT_EQ(web->title, "URL Failed");
    EXPECT_EQ(web->text, "www.x.example\r\n\r\nWeb page not opened:");
    const auto doc = OpenDocument("/opt/tarnsize/Quote.pdf", fails);
    ASSERT_TRUE(doc.has_value());
    EXPECT_EQ(doc->title, "Launch Application Failed");
    EXPECT_EQ(doc->text, "/opt/tarnsize/Quote.pdf\r\n\r\nFile not opened:");
    EXPECT_EQ(doc->icon, MessageIcon::Warning);
}

} // namespace
} // namespace tarnsize
