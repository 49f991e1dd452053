// Text of this machine (file names, command lines, messages) in the locale's character set,
// UTF-8 here.
#include "platform/locale_text.h"

#include <gtest/gtest.h>

TEST(LocaleText, RoundTripsEveryByteThroughWideText) {
    std::string all;
    for (int b = 1; b < 256; ++b) all.push_back(static_cast<char>(b));
    EXPECT_EQ(platform::WideToLocale(platform::LocaleToWide(all)), all);
}

TEST(LocaleText, ConvertsUtf8TextToCharacters) {
    EXPECT_EQ(platform::LocaleToWide("/home/gr\xC3\xBC\xC3\x9F"
                                     "e/app.exe"),
              L"/home/gr\u00FC\u00DFe/app.exe");
    EXPECT_EQ(platform::WideToLocale(L"\u041E\u0442\u0434\u0435\u043B"),
              "\xD0\x9E\xD1\x82\xD0\xB4\xD0\xB5\xD0\xBB");
    // A file name that is not valid UTF-8 still names its file.
    EXPECT_EQ(platform::LocaleToWide("a\xE9"), std::wstring(L"a") + static_cast<wchar_t>(0xDCE9));
}
