// Test entry: one offscreen application per test program, message boxes,
// modal windows and the desktop hooked so that nothing ever blocks.
#include "TestDb.h"
#include "ui/Forms.h"
#include "ui/Guard.h"
#include "ui/MsgBox.h"

#include <gtest/gtest.h>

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
    return RUN_ALL_TESTS();
}
