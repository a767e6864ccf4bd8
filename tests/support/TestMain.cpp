// Test entry: one offscreen application per test program, message boxes,
// modal windows and the desktop hooked so that nothing ever blocks.
#include "tests/support/TestDb.h"
#include "ui/Forms.h"
#include "ui/Guard.h"
#include "ui/MsgBox.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace testdb {
void ExpectQueuesUsed() {
    QStringList drivers;
    for (const QString& w : ui::modaltest::PendingDrivers())
        drivers << w;
    const size_t answers = ui::msgtest::PendingAnswers();
    ui::modaltest::Reset();
    ui::msgtest::Reset();
    EXPECT_TRUE(drivers.isEmpty()) << "modal-window drivers were queued that no window took: "
                                   << drivers.join(QStringLiteral(", ")).toStdString();
    EXPECT_EQ(answers, 0u) << "message-box answers were queued that no box used";
}
} // namespace testdb

namespace {
// At the end of every test: what was queued for windows and boxes was used.
class QueuesUsed : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override { testdb::ExpectQueuesUsed(); }
};
} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    ui::Application app(argc, argv);
    ui::InstallChineseTranslation();
    ui::msgtest::Enable();
    ui::modaltest::Enable();
    ui::shelltest::Enable();
    testdb::SetWindowHooks(
        [] {
            ui::msgtest::Clear();
            ui::modaltest::Clear();
            ui::shelltest::Clear();
        },
        [] { ui::UnloadAll(); });
    // appended after the result printer: the end of a test reaches the
    // listeners in reverse order, so this one's failure is printed with it
    ::testing::UnitTest::GetInstance()->listeners().Append(new QueuesUsed);
    return RUN_ALL_TESTS();
}
