/*
 * Checks the calendar arithmetic of DateX, TimeX and DateTimeX against tables of known values: day
 * numbers that count 0001-01-01 as 1, weekdays, leap-year validity, month stepping, seconds of the
 * day, and stamps that combine a day number with seconds. Each case builds its value with Assign
 * through small helpers, reads the public fields, then converts back the other way, so both
 * directions of each conversion are checked. The later tests install a FakeClock, so
 * default-constructed values and SetToSystem are checked against a fixed moment and a record of
 * settings instead of the real clock. The last test checks the opt-in text for system control.
 */
#include "base/files/DateTimeX.h"

#include "platform/system/SystemControlOptIn.h"
#include "tests/base/files/FakeClock.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using TKestrumFuncs::DateTimeX;
using TKestrumFuncs::DateX;
using TKestrumFuncs::TimeX;

// The tests read the derived fields Y111 and DayOfWeek after this call, so the helper relies on
// Assign filling them in as well as year, month and day.
DateX date(long year, int month, int day)
{
    DateX d;
    d.Assign(year, month, day);
    return d;
}

DateTimeX dateTime(int year, int month, int day, int hour, int minute, int second)
{
    DateTimeX dt;
    dt.Assign(year, month, day, hour, minute, second);
    return dt;
}

// y111 is the day number with 0001-01-01 as 1, and dayOfWeek counts Sunday as 0 and Saturday as 6,
// as the 2000-12-31 and 2000-01-01 rows show.
struct DayNumberCase {
    int year, month, day;
    int y111;
    int dayOfWeek;
};

TEST(DateX, DayNumbersAndWeekdaysOfKnownDates)
{
    // Year 1 has 365 days, so 0002-01-01 is 366. Four years with one leap day give 1461. The
    // 400-year cycle ends on 146097 with weekday 0, so weekdays repeat exactly from one cycle to
    // the next.
    const DayNumberCase cases[] = {
        {1, 1, 1, 1, 1},
        {1, 12, 31, 365, 1},
        {2, 1, 1, 366, 2},
        {4, 12, 31, 1461, 5},
        {100, 12, 31, 36524, 5},
        {400, 12, 31, 146097, 0},
        {1900, 3, 1, 693655, 4},
        {1970, 1, 1, 719163, 4},
        {2000, 1, 1, 730120, 6},
        {2000, 2, 29, 730179, 2},
        {2000, 12, 30, 730484, 6},
        {2000, 12, 31, 730485, 0},
        {2024, 7, 4, 739071, 4},
        {9999, 12, 31, 3652059, 5},
    };
    for (const DayNumberCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month) + "-" + std::to_string(c.day));
        const DateX d = date(c.year, c.month, c.day);
        EXPECT_EQ(d.Y111, c.y111);
        EXPECT_EQ(d.DayOfWeek, c.dayOfWeek);
        // SetD111 must rebuild year, month and day from the number alone, the inverse of Assign.
        DateX back = d;
        back.SetD111(c.y111);
        EXPECT_EQ(back.Year, c.year);
        EXPECT_EQ(back.Month, c.month);
        EXPECT_EQ(back.Day, c.day);
        EXPECT_TRUE(d._isValid());
    }
}

TEST(DateX, EveryDayNumberOfFourHundredYearsConvertsBackToItself)
{
    DateX d = date(1, 1, 1);
    // This covers two full 400-year cycles plus one day, 292195 numbers, so every leap pattern and
    // the step into a third cycle are crossed. ASSERT stops at the first mismatch.
    for (int n = 1; n <= 146097 * 2 + 1; ++n) {
        d.SetD111(n);
        // DateToY111 recomputes the number from the fields that SetD111 just wrote, so a round
        // trip that is off by any day fails against n.
        d.DateToY111();
        ASSERT_EQ(d.Y111, n) << d.Year << "-" << d.Month << "-" << d.Day;
    }
}

TEST(DateX, LeapRulesDecideValidity)
{
    // A century year is a leap year only when it is divisible by 400, so 1900 and 2100 fail and
    // 2000 and 2400 pass. Year 0, month 0 or 13, day 0 and 31 April are all invalid.
    const struct {
        int year, month, day;
        bool valid;
    } cases[] = {
        {2000, 2, 29, true}, {1900, 2, 29, false}, {2004, 2, 29, true}, {2001, 2, 29, false},
        {2100, 2, 29, false}, {2400, 2, 29, true}, {2001, 4, 31, false}, {2001, 13, 1, false},
        {2001, 0, 1, false}, {2001, 1, 0, false}, {0, 1, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month) + "-" + std::to_string(c.day));
        EXPECT_EQ(date(c.year, c.month, c.day)._isValid(), c.valid);
    }
    EXPECT_EQ(date(2000, 1, 1).GetMonthDays(2), 29);
    EXPECT_EQ(date(1900, 1, 1).GetMonthDays(2), 28);
    // GetMonthDays answers 0 for a month outside 1 to 12.
    EXPECT_EQ(date(2000, 1, 1).GetMonthDays(0), 0);
    EXPECT_EQ(date(2000, 1, 1).GetMonthDays(13), 0);
}

TEST(DateX, NextMonthMovesAcrossYearsAndKeepsTheDay)
{
    // NextMonth carries whole years in both directions. For example, 2001-01 minus 13 months is
    // 1999-12 and plus 25 months is 2003-02. The day stays as it was and Y111 is recomputed to
    // match.
    const struct {
        int year, month, day, n;
        int toYear, toMonth;
    } cases[] = {
        {2001, 1, 15, -1, 2000, 12}, {2001, 3, 1, 12, 2002, 3},  {2001, 12, 1, 0, 2001, 12},
        {2001, 1, 1, -12, 2000, 1},  {2001, 1, 1, -13, 1999, 12}, {2001, 5, 1, -4, 2001, 1},
        {2001, 5, 1, -5, 2000, 12},  {2001, 11, 1, 1, 2001, 12},  {2001, 11, 1, 2, 2002, 1},
        {2001, 1, 1, 25, 2003, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        DateX d = date(c.year, c.month, c.day);
        d.NextMonth(c.n);
        EXPECT_EQ(d.Year, c.toYear);
        EXPECT_EQ(d.Month, c.toMonth);
        EXPECT_EQ(d.Day, c.day);
        EXPECT_EQ(d.Y111, date(c.toYear, c.toMonth, c.day).Y111);
    }
    // The day is kept even when the target month is shorter. 2001-02-31 is stored as is, its day
    // number equals that of 2001-03-03 (three days past February's 28), and the date reports
    // itself invalid.
    DateX endOfJanuary = date(2001, 1, 31);
    endOfJanuary.NextMonth(1);
    EXPECT_EQ(endOfJanuary.Month, 2);
    EXPECT_EQ(endOfJanuary.Day, 31);
    EXPECT_EQ(endOfJanuary.Y111, date(2001, 3, 3).Y111);
    EXPECT_FALSE(endOfJanuary._isValid());
}

TEST(DateX, DayNumbersBelowOneAndAbsurdYearsAreInvalidWithoutOverflow)
{
    DateX d = date(1, 1, 1);
    // Day number 0 decodes to year 0, which is invalid, and negative numbers stay invalid too.
    d.SetD111(0);
    EXPECT_EQ(d.Year, 0);
    EXPECT_FALSE(d._isValid());
    d.SetD111(-5);
    EXPECT_FALSE(d._isValid());
    EXPECT_FALSE(date(INT_MAX, 12, 31)._isValid());
    EXPECT_FALSE(date(INT_MIN, 1, 1)._isValid());
    // The two steps add up to -1 month from January 2001, so a month arithmetic that does not
    // overflow ends in December, month 12.
    DateX far = date(2001, 1, 1);
    far.NextMonth(INT_MIN);
    far.NextMonth(INT_MAX);
    EXPECT_EQ(far.Month, 12);
}

TEST(TimeX, SecondsOfTheDayAndValidity)
{
    TimeX t;
    t.Assign(13, 45, 30);
    // 13*3600 + 45*60 + 30 = 49530.
    EXPECT_EQ(t.T000, 49530);
    t.SetSecs000(86399);
    EXPECT_EQ(t.Hour, 23);
    EXPECT_EQ(t.Minute, 59);
    EXPECT_EQ(t.Second, 59);

    // TimeX accepts hour 25 while it range-checks minutes and seconds. DateTimeX below rejects the
    // same hour.
    t.Assign(25, 0, 0);
    EXPECT_TRUE(t._isValid());
    t.Assign(1, 60, 0);
    EXPECT_FALSE(t._isValid());
    t.Assign(1, 0, -1);
    EXPECT_FALSE(t._isValid());
    t.Assign(INT_MAX, INT_MAX, INT_MAX);
    EXPECT_FALSE(t._isValid());
}

TEST(DateTimeX, StampsAreDayNumberTimesADayPlusSeconds)
{
    // Day number 1 times 86400 gives 86400 for midnight of 0001-01-01, so any stamp below 86400
    // falls before the first valid day. For noon on 2000-01-01 the stamp is 730120*86400 + 43200.
    EXPECT_EQ(dateTime(1, 1, 1, 0, 0, 0).fGetTStamp(), 86400);
    EXPECT_EQ(dateTime(2000, 1, 1, 12, 0, 0).fGetTStamp(), 730120LL * 86400 + 43200);
    EXPECT_EQ(dateTime(9999, 12, 31, 23, 59, 59).fGetTStamp(), 3652059LL * 86400 + 86399);

    DateTimeX dt;
    dt.fSetTStamp(86400);
    EXPECT_EQ(dt.Y111, 1);
    EXPECT_EQ(dt.Year, 1);
    EXPECT_EQ(dt.Hour, 0);
    // One second before 0001-01-02 splits back into 0001-01-01 23:59:59.
    dt.Assign(dateTime(1, 1, 2, 0, 0, 0).fGetTStamp() - 1);
    EXPECT_EQ(dt.Year, 1);
    EXPECT_EQ(dt.Month, 1);
    EXPECT_EQ(dt.Day, 1);
    EXPECT_EQ(dt.Hour, 23);
    EXPECT_EQ(dt.Minute, 59);
    EXPECT_EQ(dt.Second, 59);
    EXPECT_TRUE(dt.fIsValid());
}

TEST(DateTimeX, AnHourBeyondTheDayOrAnImpossibleDateIsInvalid)
{
    EXPECT_TRUE(dateTime(2000, 2, 29, 23, 59, 59).fIsValid());
    EXPECT_FALSE(dateTime(2000, 2, 29, 25, 0, 0).fIsValid());
    EXPECT_FALSE(dateTime(2000, 2, 29, 24, 0, 0).fIsValid());
    EXPECT_FALSE(dateTime(1900, 2, 29, 0, 0, 0).fIsValid());
    DateTimeX early;
    // The int64_t argument selects the stamp overload. 86399 is the last second of day number 0,
    // which lies before 0001-01-01.
    early.Assign(std::int64_t(86399));
    EXPECT_FALSE(early.fIsValid());

    TimeX late;
    late.Assign(25, 0, 0);
    DateTimeX joined;
    // Joining a date with a TimeX keeps hour 25 unchanged, and only the combined value rejects it.
    joined.Assign(date(2000, 1, 1), late);
    EXPECT_EQ(joined.Hour, 25);
    EXPECT_FALSE(joined.fIsValid());
}

TEST(DateTimeX, DefaultValuesAndFrameworkValuesComeFromTheClock)
{
    // While clock lives, default construction reads this moment. The milliseconds are dropped, and
    // DayOfWeek 4 is the Thursday that 2024-02-29 fell on.
    const FakeClock clock({2024, 2, 29, 23, 59, 58, 999});
    const DateTimeX now;
    EXPECT_EQ(now.Year, 2024);
    EXPECT_EQ(now.Month, 2);
    EXPECT_EQ(now.Day, 29);
    EXPECT_EQ(now.DayOfWeek, 4);
    EXPECT_EQ(now.Hour, 23);
    EXPECT_EQ(now.Minute, 59);
    EXPECT_EQ(now.Second, 58);
    EXPECT_EQ(DateX().Y111, now.Y111);
    EXPECT_EQ(TimeX().T000, now.T000);

    DateTimeX fromValue;
    // TDateTime counts days from 1899-12-30 in its integer part and the time of day in its
    // fraction, so 36526 days plus 0.75 of 86400 seconds (64800) must give the same stamp as the
    // assigned date and time.
    fromValue.Assign(TDateTime(36526.75));  // 2000-01-01 18:00
    EXPECT_EQ(fromValue.fGetTStamp(), dateTime(2000, 1, 1, 18, 0, 0).fGetTStamp());
    fromValue.Assign(TDateTime(-1.25));  // 1899-12-29 06:00: the fraction counts forward
    EXPECT_EQ(fromValue.fGetTStamp(), dateTime(1899, 12, 29, 6, 0, 0).fGetTStamp());
}

TEST(DateTimeX, SetToSystemSetsTimeDateTimeInTurnOrNothingWhenInvalid)
{
    FakeClock clock({2024, 1, 1, 0, 0, 0, 0});
    // The recorded order is the time with seconds zeroed, then the date, then the full time again.
    EXPECT_TRUE(dateTime(2023, 6, 7, 8, 9, 10).SetToSystem());
    EXPECT_EQ(clock.settings, (std::vector<std::string>{"time 8:9:0.0", "date 2023-6-7", "time 8:9:10.0"}));

    clock.settings.clear();
    // An impossible date or hour 24 makes SetToSystem return false before it writes any setting.
    EXPECT_FALSE(dateTime(2023, 2, 29, 8, 9, 10).SetToSystem());
    EXPECT_FALSE(dateTime(2023, 6, 7, 24, 0, 0).SetToSystem());
    EXPECT_TRUE(clock.settings.empty());
}

TEST(SystemControlOptIn, OnlyAnExplicitOneOptsIn)
{
    // Only the exact text "1" opts in. Null, empty, other affirmative words, a trailing space and
    // extra digits all read as no.
    EXPECT_TRUE(platform::systemControlOptInValue("1"));
    for (const char* value : {static_cast<const char*>(nullptr), "", "0", "yes", "true", "1 ", "11"})
        EXPECT_FALSE(platform::systemControlOptInValue(value)) << (value ? value : "(unset)");
}

}  // namespace
