// 结果输出 opens its dialog in the folder a save last succeeded in, also
// after the program was started again: the folder is kept in the settings.
#include "tests/support/TestDb.h"

#include "sheet/SheetView.h"
#include "sys/System.h"
#include "ui/MsgBox.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class SaveFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(program_.isValid() && files_.isValid());
        sys::SetProgramDir(program_.path());
        ui::msgtest::Clear();
        sheet::SetSavePathChooser([this](QWidget*, const QString& start) {
            proposed << start;
            return answers.isEmpty() ? QString() : answers.takeFirst();
        });
    }
    void TearDown() override {
        sheet::SetSavePathChooser(nullptr);
        sys::SetProgramDir(QString());
    }
    // A control of a program just started, holding a sheet to save.
    static std::unique_ptr<sheet::SheetView> started() {
        auto v = std::make_unique<sheet::SheetView>();
        sheet::PageSetup page;
        page.name = QStringLiteral("班级课程表");
        v->ActiveSheet().SetPageSetup(page);
        v->ActiveSheet().Cells(1, 1).SetValue(QStringLiteral("语文"));
        v->ActiveSheet().SetVisible(true);
        return v;
    }
    QString files() const { return files_.path(); }
    static QString fallback() {
        const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        return QFileInfo(docs).isDir() ? docs : QDir::homePath();
    }

    QStringList proposed, answers; // the dialog's start paths; the names chosen in turn ("" cancels)

  private:
    QTemporaryDir program_, files_;
};

TEST_F(SaveFolder, TheLastFolderSavedInIsKeptAcrossStarts) {
    const QString name = QStringLiteral("班级课程表.xlsx");
    ASSERT_TRUE(QDir(files()).mkpath(QStringLiteral("课表/初一")));
    const QString folder = files() + QStringLiteral("/课表/初一");

    // the first start knows no folder; a save into one keeps it in the settings
    answers = {folder + QStringLiteral("/一班.xlsx")};
    EXPECT_TRUE(started()->Export());
    EXPECT_EQ(proposed.takeFirst(), QDir(fallback()).filePath(name));
    EXPECT_EQ(sys::Setting("OutputFolder"), folder);

    // the next start opens there, and a cancelled dialog changes nothing
    answers = {QString()};
    EXPECT_FALSE(started()->Export());
    EXPECT_EQ(proposed.takeFirst(), folder + '/' + name);
    EXPECT_EQ(sys::Setting("OutputFolder"), folder);

    // a save that fails leaves the folder as it was
    answers = {files() + QStringLiteral("/没有这个文件夹/x.xlsx")};
    EXPECT_FALSE(started()->Export());
    EXPECT_EQ(proposed.takeFirst(), folder + '/' + name);
    EXPECT_EQ(sys::Setting("OutputFolder"), folder);

    // a folder that is gone: the dialog opens where it did before any save
    ASSERT_TRUE(QDir(folder).removeRecursively());
    answers = {QString()};
    EXPECT_FALSE(started()->Export());
    EXPECT_EQ(proposed.takeFirst(), QDir(fallback()).filePath(name));

    // the settings the file held before stay beside the new key
    EXPECT_TRUE(sys::WriteSetting("HomePage", "https://school.example/").ok());
    answers = {files() + QStringLiteral("/二班.xlsx")};
    EXPECT_TRUE(started()->Export());
    EXPECT_EQ(sys::Setting("OutputFolder"), files());
    EXPECT_EQ(sys::Setting("HomePage"), "https://school.example/");
    sheet::ForgetSaveFolder();
    EXPECT_EQ(sys::Setting("OutputFolder"), "");
}

} // namespace
