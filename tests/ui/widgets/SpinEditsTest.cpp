// The numeric entry fields: limits, the decimals shown, what typing does to the value, and when
// the page is told of an edit.

#include "ui/widgets/SpinEdits.hpp"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QLocale>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

namespace veldra::ui {
namespace {

// Replaces the field's text by typing keys, then presses Enter as a user leaving it would.
template <class Edit>
void TypeAndEnter(Edit& edit, const QString& keys) {
  edit.selectAll();
  QTest::keyClicks(&edit, keys);
  QTest::keyClick(&edit, Qt::Key_Return);
}

struct TIntLimitCase {
  int min, max, set, read;
};

TEST(SpinEdits, IntegerValueIsKeptWithinLimitsUnlessBothAreZero) {
  const TIntLimitCase cases[] = {
      {0, 0, -500, -500}, {0, 0, 123456, 123456}, {1, 10, 0, 1},
      {1, 10, 11, 10},    {1, 10, 5, 5},          {-5, -1, 0, -1},
  };
  for (const auto& c : cases) {
    TISpinEdit edit;
    edit.SetMinValue(c.min);
    edit.SetMaxValue(c.max);
    edit.SetValue(c.set);
    EXPECT_EQ(edit.Value(), c.read) << "limits " << c.min << ".." << c.max << ", set " << c.set;
    EXPECT_EQ(edit.text(), QString::number(c.read));
  }
}

struct TSingleCase {
  float min, max, increment, set;
  const char* shown;
};

TEST(SpinEdits, SingleValueIsKeptWithinLimitsAndShownWithDecimalsFromTheIncrement) {
  const TSingleCase cases[] = {
      {0.0f, 0.0f, 0.1f, -1234.5f, "-1234.50"},  // no limits; 0.1 shows 2 decimals
      {0.0f, 0.0f, 0.01f, 1.5f, "1.500"},        // 0.01 shows 3
      {0.0f, 0.0f, 1.0f, 3.0f, "3.00"},          // 1 would give 1: at least 2
      {0.0f, 0.0f, 10.0f, 20.0f, "20.00"},       // 10 would give 0
      {0.0f, 0.0f, 0.001f, 0.5f, "0.5000"},
      {0.0f, 0.0f, 0.0f, 0.25f, "0.25"},         // no increment: 2
      {0.0f, 0.0f, 0.1f, -0.001f, "0.00"},       // no sign on a shown zero
      {0.5f, 2.5f, 0.1f, 3.0f, "2.50"},
      {0.5f, 2.5f, 0.1f, -3.0f, "0.50"},
  };
  // The decimal point is "." whatever the user's locale.
  const QLocale before;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  for (const auto& c : cases) {
    TSSpinEdit edit;
    edit.SetMinValue(c.min);
    edit.SetMaxValue(c.max);
    edit.SetIncrement(c.increment);
    edit.SetValue(c.set);
    EXPECT_EQ(edit.text().toStdString(), c.shown) << "increment " << c.increment << ", set " << c.set;
    EXPECT_FLOAT_EQ(edit.Value(), QString(c.shown).toFloat());
  }
  QLocale::setDefault(before);
}

TEST(SpinEdits, TypedTextThatIsNoNumberReadsAsMinValue) {
  TSSpinEdit single;
  single.SetMinValue(1.5f);
  single.SetMaxValue(9.0f);
  single.SetValue(4.0f);
  TypeAndEnter(single, "abc");
  EXPECT_FLOAT_EQ(single.Value(), 1.5f);
  EXPECT_EQ(single.text(), "1.50") << "leaving the field writes the value back";

  TypeAndEnter(single, "nan");
  EXPECT_FLOAT_EQ(single.Value(), 1.5f);

  TISpinEdit integer;
  integer.SetMinValue(3);
  integer.SetMaxValue(8);
  TypeAndEnter(integer, "-");
  EXPECT_EQ(integer.Value(), 3);
}

TEST(SpinEdits, TypingKeepsToNumbers) {
  // The integer field takes only "+", "-" and digits; the single field turns "," into ".".
  TISpinEdit integer;
  TypeAndEnter(integer, "4x2. 7");
  EXPECT_EQ(integer.text(), "427");
  EXPECT_EQ(integer.Value(), 427);

  TSSpinEdit single;
  single.SetIncrement(0.1f);
  TypeAndEnter(single, "2,75");
  EXPECT_FLOAT_EQ(single.Value(), 2.75f);
  EXPECT_EQ(single.text(), "2.75");

  // Typed values beyond the limits are brought within them.
  integer.SetMinValue(1);
  integer.SetMaxValue(100);
  TypeAndEnter(integer, "250");
  EXPECT_EQ(integer.Value(), 100);
  EXPECT_EQ(integer.text(), "100");
}

TEST(SpinEdits, StepsMoveByTheIncrementWithinTheLimitsAndTellThePage) {
  TISpinEdit integer;
  integer.SetMinValue(0);
  integer.SetMaxValue(10);
  integer.SetIncrement(4);
  integer.SetValue(5);
  QSignalSpy intEdits(&integer, &TISpinEdit::ValueEdited);
  QTest::keyClick(&integer, Qt::Key_Up);
  EXPECT_EQ(integer.Value(), 9);
  QTest::keyClick(&integer, Qt::Key_Up);
  EXPECT_EQ(integer.Value(), 10);
  QTest::keyClick(&integer, Qt::Key_Up);
  EXPECT_EQ(intEdits.count(), 2) << "a step that cannot move the value is no edit";
  integer.stepBy(-3);
  EXPECT_EQ(integer.Value(), 0);
  EXPECT_EQ(intEdits.count(), 3);
  // Typing the limit and stepping on is reported: the typed value is an edit.
  integer.selectAll();
  QTest::keyClicks(&integer, "10");
  QTest::keyClick(&integer, Qt::Key_Up);
  EXPECT_EQ(intEdits.count(), 4);

  TSSpinEdit single;
  single.SetIncrement(0.1f);
  single.SetValue(1.0f);
  QSignalSpy singleEdits(&single, &TSSpinEdit::ValueEdited);
  QTest::keyClick(&single, Qt::Key_Down);
  EXPECT_EQ(single.text(), "0.90");
  EXPECT_EQ(singleEdits.count(), 1);
}

TEST(SpinEdits, LeavingTellsThePageOnlyAfterTyping) {
  TSSpinEdit edit;
  QSignalSpy edits(&edit, &TSSpinEdit::ValueEdited);
  edit.SetValue(2.0f);
  QTest::keyClick(&edit, Qt::Key_Return);
  EXPECT_EQ(edits.count(), 0) << "setting the value or passing through is no edit";
  TypeAndEnter(edit, "3.5");
  EXPECT_EQ(edits.count(), 1);
  QTest::keyClick(&edit, Qt::Key_Return);
  EXPECT_EQ(edits.count(), 1) << "the same text left again is no new edit";
}

TEST(SpinEdits, MovingToAnotherFieldAfterTypingWritesTheValueBack) {
  QWidget page;
  auto* first = new TISpinEdit(&page);
  auto* second = new TISpinEdit(&page);
  second->move(0, 40);
  page.show();
  page.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
  QSignalSpy edits(first, &TISpinEdit::ValueEdited);
  first->setFocus();
  first->selectAll();
  QTest::keyClicks(first, "+12");
  second->setFocus();
  EXPECT_EQ(edits.count(), 1);
  EXPECT_EQ(first->text(), "12");
}

}  // namespace
}  // namespace veldra::ui
