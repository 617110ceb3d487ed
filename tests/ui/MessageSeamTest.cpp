/*
 * Checks the message seam. Guarded runs a callable and turns any exception, an AppError or
 * anything else, into an Ok error box captioned with the application title. ShowMessage returns
 * scripted answers, and when nothing is scripted it returns Yes for a question and Ok for a note.
 */
#include "ui/MessageSeam.h"
#include "core/ApplicationTitle.h"
#include "core/Errors.h"
#include "tests/support/MessageScript.h"
#include "tests/support/QtPrinters.h"
#include "ui/Guarded.h"

#include <gtest/gtest.h>

namespace {

TEST(MessageSeam, GuardedShowsFailuresInTheStandardErrorBox) {
    testsupport::MessageScript script;
    ui::Guarded([] { throw core::AppError(QStringLiteral("Unable to write to /tmp/设置.dll")); });
    // Even a thrown int is caught and reported rather than escaping.
    ui::Guarded([] { throw 42; });
    bool ran = false;
    ui::Guarded([&] { ran = true; });

    EXPECT_TRUE(ran);
    ASSERT_EQ(script.count(), 2);
    // Only the AppError's text is checked; the test fixes no text for the thrown int.
    EXPECT_EQ(script.shown()[0].text, QStringLiteral("Unable to write to /tmp/设置.dll"));
    for (const auto& request : script.shown()) {
        EXPECT_EQ(request.caption, core::kApplicationTitle);
        EXPECT_EQ(request.icon, ui::MessageIcon::Error);
        EXPECT_EQ(request.buttons, ui::MessageButtons::Ok);
    }
}

TEST(MessageSeam, QuestionsGetTheScriptedAnswers) {
    testsupport::MessageScript script;
    script.answerNext(ui::MessageAnswer::No);
    EXPECT_EQ(ui::ShowMessage("q1", "c", ui::MessageIcon::Question, ui::MessageButtons::YesNo),
              ui::MessageAnswer::No);
    EXPECT_EQ(ui::ShowMessage("q2", "c", ui::MessageIcon::Question, ui::MessageButtons::YesNo),
              ui::MessageAnswer::Yes);
    EXPECT_EQ(ui::ShowMessage("note", "c", ui::MessageIcon::Warning), ui::MessageAnswer::Ok);
}

} // namespace
