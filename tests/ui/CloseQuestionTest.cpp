/*
 * Checks the close confirmation. ConfirmWindowClose asks one Yes/No question and returns the
 * answer. closeOnlyIf accepts the close event only when its query returns true, and reports a
 * thrown AppError in the error box. saveOnClose, run inside an agreed close, reports a failed save
 * without cancelling the close.
 */
#include "ui/CloseQuestion.h"
#include "core/Errors.h"
#include "tests/support/MessageScript.h"
#include "tests/support/QtPrinters.h"

#include <QCloseEvent>
#include <gtest/gtest.h>
#include <optional>

namespace {

TEST(CloseQuestion, AsksTheOneQuestionAndTakesTheAnswer) {
    testsupport::MessageScript script;
    // Only the first answer is scripted and the second question falls back to Yes, so the two
    // calls return false and then true.
    script.answerNext(ui::MessageAnswer::No);
    EXPECT_FALSE(ui::ConfirmWindowClose());
    EXPECT_TRUE(ui::ConfirmWindowClose());
    ASSERT_EQ(script.count(), 2);
    for (const ui::MessageRequest& request : script.shown()) {
        EXPECT_EQ(request.text, QStringLiteral("您将要关闭此窗口，是否继续？"));
        EXPECT_EQ(request.caption, QStringLiteral("信息提示："));
        EXPECT_EQ(request.icon, ui::MessageIcon::Question);
        EXPECT_EQ(request.buttons, ui::MessageButtons::YesNo);
    }
}

TEST(CloseQuestion, TheWindowClosesOnlyWhenTheQueryAgrees) {
    const struct {
        const char* name;
        std::optional<bool> answer; // none: the query fails
        bool closes;
    } cases[] = {{"agrees", true, true}, {"refuses", false, false}, {"fails", std::nullopt, false}};
    for (const auto& c : cases) {
        testsupport::MessageScript script;
        QCloseEvent event;
        // An empty answer makes the query throw, which must leave the event refused; a plain
        // refusal refuses it too but shows nothing.
        ui::closeOnlyIf(event, [&] {
            if (!c.answer)
                throw core::AppError(QStringLiteral("Unable to write to /tmp/vorfi.dll"));
            return *c.answer;
        });
        EXPECT_EQ(event.isAccepted(), c.closes) << c.name;
        // Only the failure is shown, in the standard error box.
        EXPECT_EQ(script.count(), c.answer ? 0 : 1) << c.name;
        if (!c.answer) {
            EXPECT_EQ(script.shown().last().icon, ui::MessageIcon::Error) << c.name;
        }
    }
}

// What a confirmed close writes cannot keep the window open: its failure is told once.
TEST(CloseQuestion, AFailedSaveIsToldOnceAndTheCloseGoesOn) {
    testsupport::MessageScript script;
    QCloseEvent event;
    // The save throws inside the query. saveOnClose must report the failure itself, because an
    // exception reaching closeOnlyIf would count as a failed query and keep the window open.
    ui::closeOnlyIf(event, [] {
        ui::saveOnClose(
            [] { throw core::AppError(QStringLiteral("Unable to write to /opt/tool/vorfi.dll")); });
        return true;
    });
    EXPECT_TRUE(event.isAccepted());
    ASSERT_EQ(script.count(), 1);
    EXPECT_EQ(script.lastText(), QStringLiteral("Unable to write to /opt/tool/vorfi.dll"));
    EXPECT_EQ(script.shown().last().icon, ui::MessageIcon::Error);
}

} // namespace
