#include "ui/MessageBoxes.hpp"

#include <gtest/gtest.h>

#include "messages/UserMessage.hpp"

namespace veldra::ui {
namespace {

// A box's text loses the table's "\n\r" line breaks for plain ones, and the answerer that
// replaces the boxes sees the text, kind and buttons and decides the answer.
TEST(MessageBoxes, AnAnswererSeesTheShownTextWithPlainLineBreaksAndGivesTheAnswer) {
  QString seen;
  TBoxButtons seenButtons = TBoxButtons::Ok;
  SetMessageAnswerer([&](const QString& text, TBoxKind, TBoxButtons buttons) {
    seen = text;
    seenButtons = buttons;
    return TBoxAnswer::No;
  });
  const std::string text = std::string("First line") + std::string(kMessageLineBreak) + "second line";
  EXPECT_EQ(ShowMessage(nullptr, std::string_view(text), TBoxKind::Question, TBoxButtons::YesNoCancel),
            TBoxAnswer::No);
  EXPECT_EQ(seen, QStringLiteral("First line\nsecond line"));
  EXPECT_EQ(seenButtons, TBoxButtons::YesNoCancel);
  SetMessageAnswerer({});
}

}  // namespace
}  // namespace veldra::ui
