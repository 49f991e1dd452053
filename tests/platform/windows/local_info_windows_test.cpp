/*
 * Tests the Windows local information. Date and time text is compared with the system's own
 * formatting for the user's locale, and the C locale form is fixed English. The account must read
 * as a computer or domain name, a backslash and the logged-on user. The current time must match
 * the local clock's date.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include "platform/local_info.h"
#include "tests/support/test_support.h"

TEST(LocalInfoWindows, DateAndTimeAreTheUsersLongDateAndA24HourClock) {
    const std::tm afternoon = [] {
        std::tm time = testing_support::FixedCreationTime();
        time.tm_hour = 15;
        return time;
    }();
    // The reference is the system's own formatting, whatever the user's locale.
    SYSTEMTIME system{};
    // These fields must hold the same moment as afternoon, the fixed creation time with its hour
    // set to 15, or the reference texts would describe a different time.
    system.wYear = 2026;
    system.wMonth = 12;
    system.wDay = 12;
    system.wHour = 15;
    system.wMinute = 5;
    system.wSecond = 7;
    wchar_t date[64], time[64];
    // The returned count includes the terminating null, so a value above 1 means some text was
    // written.
    ASSERT_GT(GetDateFormatW(LOCALE_USER_DEFAULT, DATE_LONGDATE, &system, nullptr, date, 64), 1);
    ASSERT_GT(
        GetTimeFormatW(LOCALE_USER_DEFAULT, TIME_FORCE24HOURFORMAT, &system, nullptr, time, 64), 1);
    EXPECT_EQ(platform::LongDateText(afternoon), date);
    EXPECT_EQ(platform::Time24Text(afternoon), time);
    // At 3 in the afternoon, "15" appears only on a 24-hour clock.
    EXPECT_NE(platform::Time24Text(afternoon).find(L"15"), std::wstring::npos) << "24-hour clock";
    EXPECT_NE(platform::LongDateText(afternoon).find(L"2026"), std::wstring::npos);
    // The C locale's form, for a code page that lacks the user's letters: English, every time.
    EXPECT_EQ(platform::CLocaleLongDateText(afternoon), L"Saturday, December 12, 2026");
}

TEST(LocalInfoWindows, AccountIsTheComputerOrDomainBackslashTheUser) {
    const std::wstring account = platform::AccountName();
    const size_t backslash = account.find(L'\\');
    ASSERT_NE(backslash, std::wstring::npos);
    // A position above zero means the computer or domain part before the backslash is not empty.
    EXPECT_GT(backslash, 0u);
    wchar_t user[256];
    DWORD size = 256;
    ASSERT_TRUE(GetUserNameW(user, &size));
    EXPECT_EQ(account.substr(backslash + 1), user);
}

TEST(LocalInfoWindows, NowIsTheLocalClock) {
    SYSTEMTIME before{};
    GetLocalTime(&before);
    const std::tm now = platform::LocalNow();
    // std::tm counts years from 1900 and months from 0, while SYSTEMTIME counts both from their
    // usual start; both count weekdays from Sunday as 0.
    EXPECT_EQ(now.tm_year + 1900, before.wYear);
    EXPECT_EQ(now.tm_mon + 1, before.wMonth);
    EXPECT_EQ(now.tm_wday, before.wDayOfWeek);
}
