// The full edition and the viewer, Save and Save as, the undo keys, and the question asked
// before a modified chart is discarded, answered with keys as a user answers it.
#include "StartedWindow.h"
#include "app/Edition.h"
#include "app/GeneratedChart.h"
#include "app/MainForm.h"
#include "chart/ChartElement.h"
#include "chart/ChartFileIO.h"
#include "messages/HelpMessage.h"

#include <QAction>
#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include "support/MessageCapture.h"

#include <gtest/gtest.h>

namespace {

void WriteChart(const QString &path, int count)
{
    TChartEditor ed;
    TScopedEditor scope(ed);
    generatedchart::Generate(ed, count, 3);
    TMessageCapture sink;
    ASSERT_TRUE(SaveChartFile(path));
}

QByteArray Bytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// How many top-level elements the chart file holds; -1 when it cannot be read.
int ElementsInFile(const QString &path)
{
    TChartEditor ed;
    TScopedEditor scope(ed);
    TMessageCapture sink;
    const int code = OpenChartFile(path);
    return code == ocRead || code == ocReadAndRefreshed ? int(ed.Elements().size()) : -1;
}

// A change as a command makes it: a snapshot, the last element deleted, the chart modified.
void DeleteLastElement(TMainForm &w)
{
    w.TakeUndoSnapshot(QStringLiteral("delete"));
    TChartElement *last = w.Elements().back();
    w.Elements().pop_back();
    delete last;
    w.MarkModified();
    w.UpdateCommandStates();
}

// Answers the save question with a key pressed in it, as a user does, once it is shown; a
// Save as dialog that follows is answered with the typed path (or Escape when there is none).
// Counts the questions and keeps the text of the last.
class TQuestionAnswerer : public QObject
{
public:
    explicit TQuestionAnswerer(Qt::Key key, QString saveAsPath = QString())
        : Key(key), SaveAsPath(std::move(saveAsPath))
    {
        Timer.setInterval(10);
        connect(&Timer, &QTimer::timeout, this, [this] { Tick(); });
        Timer.start();
    }
    int Asked = 0;
    int SaveAsShown = 0;
    QString Text;
    Qt::TextFormat Format = Qt::AutoText;

private:
    void Tick()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        if (modal == Answered) {
            // A typed file name whose completion list came up: the list takes the first
            // Return, as it does for a user, who then presses Return again.
            if (auto *dialog = qobject_cast<QFileDialog *>(modal); dialog && !SaveAsPath.isEmpty())
                ConfirmFileName(dialog);
            return;
        }
        Answered = modal;
        if (auto *box = qobject_cast<QMessageBox *>(modal); box && box->objectName() == u"SaveQuestion") {
            ++Asked;
            Text = box->text();
            Format = box->textFormat();
            QTest::keyClick(box, Key);
        } else if (auto *dialog = qobject_cast<QFileDialog *>(modal)) {
            ++SaveAsShown;
            auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            if (SaveAsPath.isEmpty() || !name) {
                QTest::keyClick(dialog, Qt::Key_Escape);
            } else {
                name->setFocus();
                QTest::keyClicks(name, SaveAsPath);
                ConfirmFileName(dialog);
            }
        } else {
            ADD_FAILURE() << "an unexpected dialog: " << modal->metaObject()->className();
            QTest::keyClick(modal, Qt::Key_Escape);
        }
    }
    void ConfirmFileName(QFileDialog *dialog)
    {
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        if (!name)
            return;
        QCompleter *completer = name->completer();
        if (completer && completer->popup() && completer->popup()->isVisible())
            QTest::keyClick(completer->popup(), Qt::Key_Escape);
        else
            QTest::keyClick(name, Qt::Key_Return);
    }
    Qt::Key Key;
    QString SaveAsPath;
    QPointer<QWidget> Answered;
    QTimer Timer;
};

class EditionAndSaving : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { QStandardPaths::setTestModeEnabled(true); }
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        SettingsPath = Dir.filePath(QStringLiteral("OrrimberViewer.ini"));
        Chart = Dir.filePath(QStringLiteral("family.orc"));
        WriteChart(Chart, 30);
        Original = Bytes(Chart);
    }
    void TearDown() override { Drop(); }
    // The window and the message sink it was made with, in the order they were put in place.
    void Drop()
    {
        Sink.reset();
        Form.reset();
    }
    TMainForm &Make(const QStringList &args)
    {
        Form = StartMainWindow(args, SettingsPath, [this] { Sink = std::make_unique<TMessageCapture>(); });
        return *Form;
    }
    void WriteSettings(const QByteArray &text)
    {
        QFile f(SettingsPath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }

    QTemporaryDir Dir;
    QString SettingsPath, Chart;
    QByteArray Original;
    std::unique_ptr<TMainForm> Form;
    std::unique_ptr<TMessageCapture> Sink;
};

TEST(Edition, SwitchIsTakenOutOfTheArgumentsAndTheSettingNamesTheEdition)
{
    struct TCase { QStringList Args; bool Switch; QStringList Rest; };
    const TCase cases[] = {
        {{"--full", "family.orc"}, true, {"family.orc"}},
        {{"family.orc", "--FULL"}, true, {"family.orc"}},
        {{"-a", "--full", "-p12", "family.ged"}, true, {"-a", "-p12", "family.ged"}},
        {{"family.orc"}, false, {"family.orc"}},
        {{}, false, {}},
    };
    for (const TCase &c : cases) {
        QStringList args = c.Args;
        EXPECT_EQ(TakeFullEditionSwitch(args), c.Switch) << c.Args.join(u' ').toStdString();
        EXPECT_EQ(args, c.Rest);
    }
    // What is left reads as before: the import options keep their meaning.
    QStringList args{"-a", "--full", "-p12", "family.ged"};
    TakeFullEditionSwitch(args);
    const TCommandLine cl = ParseCommandLine(args);
    EXPECT_EQ(cl.Action, TCommandLine::ImportGedcom);
    EXPECT_EQ(cl.ChartKind, 1);
    EXPECT_EQ(cl.RootNumber, 12);

    for (const char *full : {"Full", " full ", "FULL"})
        EXPECT_TRUE(FullEditionChosen(QString::fromLatin1(full), false)) << full;
    for (const char *viewer : {"", "Viewer", "Fullest", "Y"})
        EXPECT_FALSE(FullEditionChosen(QString::fromLatin1(viewer), false)) << viewer;
    EXPECT_TRUE(FullEditionChosen(QStringLiteral("Viewer"), true));
}

// The full edition, from the settings file or from the switch: every menu shown, the drawing
// tools checkable, the file commands and their buttons there; the chart after the switch opens.
TEST_F(EditionAndSaving, FullEditionShowsEveryMenuFromTheSettingOrTheSwitch)
{
    for (const bool bySetting : {true, false}) {
        SCOPED_TRACE(bySetting ? "setting" : "switch");
        WriteSettings(bySetting ? "[Prefs]\nEdition=Full\n" : "[Prefs]\nEdition=Viewer\n");
        TMainForm &w = Make(bySetting ? QStringList{Chart} : QStringList{FullEditionSwitch, Chart});
        EXPECT_TRUE(w.FullEdition);
        EXPECT_EQ(w.CurrentChartFile, Chart);
        for (QMenu *m : {w.Edit1, w.Format1, w.Align1, w.Tools1}) {
            EXPECT_TRUE(m->menuAction()->isVisible()) << m->objectName().toStdString();
            for (QAction *a : m->actions())
                EXPECT_TRUE(a->isVisible()) << a->objectName().toStdString();
        }
        for (QAction *a : {w.New1, w.Save1, w.Saveas1, w.Import1Act, w.Export1Act, w.Snaptogrid1, w.Ruler1})
            EXPECT_TRUE(a->isVisible()) << a->objectName().toStdString();
        EXPECT_TRUE(w.New1->isEnabled());
        EXPECT_TRUE(w.Saveas1->isEnabled());
        EXPECT_FALSE(w.Save1->isEnabled()) << "nothing to save yet";
        // The drawing tools are checkable, one at a time.
        w.Line1->trigger();
        EXPECT_TRUE(w.Line1->isChecked());
        EXPECT_FALSE(w.Pointer1->isChecked());
        EXPECT_EQ(w.CurrentTool, 1);
        w.Pointer1->trigger();
        EXPECT_EQ(w.CurrentTool, 0);
        const QList<QAction *> bar = w.ToolBar->actions();
        for (const char *name : {"NewBtn", "SaveBtn", "ImpDescBtn", "PrevImpBtn", "OpenBtn"}) {
            auto it = std::find_if(bar.begin(), bar.end(), [name](QAction *a) { return a->objectName() == QLatin1String(name); });
            ASSERT_NE(it, bar.end()) << name;
            EXPECT_TRUE((*it)->isVisible()) << name;
        }
        Drop();
    }
    // Without either the viewer configuration stays.
    QFile::remove(SettingsPath);
    TMainForm &viewer = Make({Chart});
    EXPECT_FALSE(viewer.FullEdition);
    EXPECT_FALSE(viewer.Tools1->menuAction()->isVisible());
    EXPECT_FALSE(viewer.Save1->isVisible());
    EXPECT_FALSE(viewer.Undo1->isVisible());
}

// Undo and Redo follow the history and answer Ctrl+Z and Ctrl+Shift+Z; Undo keeps Alt+Backspace.
TEST_F(EditionAndSaving, UndoKeysInTheFullEdition)
{
    TMainForm &w = Make({FullEditionSwitch, Chart});
    const size_t count = w.Elements().size();
    EXPECT_FALSE(w.Undo1->isEnabled());
    EXPECT_FALSE(w.Redo1->isEnabled());
    DeleteLastElement(w);
    EXPECT_TRUE(w.Undo1->isEnabled());
    EXPECT_TRUE(w.Undohistory1->isEnabled());
    QTest::keyClick(&w, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(w.Elements().size(), count);
    EXPECT_FALSE(w.Undo1->isEnabled());
    EXPECT_TRUE(w.Redo1->isEnabled());
    QTest::keyClick(&w, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(w.Elements().size(), count - 1);
    QTest::keyClick(&w, Qt::Key_Backspace, Qt::AltModifier);
    EXPECT_EQ(w.Elements().size(), count);
}

// Ctrl+S and F2 save through the atomic save; the chart is then unmodified. A save that fails
// says so and leaves the chart modified. In the viewer the hidden Save keeps both keys.
TEST_F(EditionAndSaving, SaveWritesTheFileAndClearsModified)
{
    for (const bool full : {true, false}) {
        SCOPED_TRACE(full ? "full" : "viewer");
        QFile::remove(Chart);
        WriteChart(Chart, 30);
        TMainForm &w = Make(full ? QStringList{FullEditionSwitch, Chart} : QStringList{Chart});
        const int count = int(w.Elements().size());
        DeleteLastElement(w);
        EXPECT_TRUE(w.Save1->isEnabled() || !full);
        EXPECT_TRUE(TMainForm::CommandEnabled(w.Save1));
        QTest::keyClick(&w, Qt::Key_S, Qt::ControlModifier);
        EXPECT_FALSE(w.ChartModified);
        EXPECT_FALSE(TMainForm::CommandEnabled(w.Save1));
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Orrimber Viewer - ") + Chart);
        EXPECT_EQ(ElementsInFile(Chart), count - 1);
        DeleteLastElement(w);
        QTest::keyClick(&w, Qt::Key_F2);
        EXPECT_FALSE(w.ChartModified);
        EXPECT_EQ(ElementsInFile(Chart), count - 2);

        // A folder that does not exist cannot take the file.
        DeleteLastElement(w);
        w.CurrentChartFile = Dir.filePath(QStringLiteral("gone/family.orc"));
        Sink->Shown.clear();
        QTest::keyClick(&w, Qt::Key_S, Qt::ControlModifier);
        EXPECT_TRUE(w.ChartModified);
        EXPECT_TRUE(TMainForm::CommandEnabled(w.Save1));
        ASSERT_EQ(Sink->Shown.size(), 1u);
        EXPECT_TRUE((Sink->Shown[0].Message + Sink->Shown[0].Info).contains(QStringLiteral("gone/family.orc")));
        Drop();
    }
}

// Closing a modified chart asks; Cancel keeps the window and the chart, Discard closes without
// writing, Save writes and closes. An unmodified chart closes without a question.
TEST_F(EditionAndSaving, ClosingAModifiedChartAsksTheQuestion)
{
    struct TCase { const char *Name; Qt::Key Key; bool Closes; bool Written; };
    const TCase cases[] = {
        {"cancel", Qt::Key_Escape, false, false},
        {"discard", Qt::Key_D, true, false},
        {"save", Qt::Key_Return, true, true},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        QFile::remove(Chart);
        WriteChart(Chart, 30);
        Original = Bytes(Chart);
        TMainForm &w = Make({FullEditionSwitch, Chart});
        const int count = int(w.Elements().size());
        DeleteLastElement(w);
        TQuestionAnswerer answer(c.Key);
        const bool closed = w.close();
        EXPECT_EQ(answer.Asked, 1);
        EXPECT_EQ(answer.Text, QStringLiteral("Save changes to family.orc?"));
        EXPECT_EQ(answer.Format, Qt::PlainText);
        EXPECT_EQ(closed, c.Closes);
        EXPECT_EQ(w.isVisible(), !c.Closes);
        if (c.Written) {
            EXPECT_EQ(ElementsInFile(Chart), count - 1);
        } else {
            EXPECT_EQ(Bytes(Chart), Original);
        }
        if (!c.Closes) {
            EXPECT_EQ(int(w.Elements().size()), count - 1);
            EXPECT_TRUE(w.ChartModified);
            w.ChartModified = false;
            // Unmodified: no question.
            TQuestionAnswerer none(Qt::Key_Escape);
            EXPECT_TRUE(w.close());
            EXPECT_EQ(none.Asked, 0);
        }
        Drop();
    }
}

// New, a recent file and a dropped chart ask before they discard a modified chart: Cancel
// keeps it, Discard lets the command go on without writing.
TEST_F(EditionAndSaving, EveryCommandThatDiscardsTheChartAsksFirst)
{
    const QString other = Dir.filePath(QStringLiteral("other.orc"));
    WriteChart(other, 12);
    const int otherCount = ElementsInFile(other);
    struct TCommand { const char *Name; std::function<void(TMainForm &)> Run; bool Opens; };
    const TCommand commands[] = {
        {"new", [](TMainForm &w) { w.New1->trigger(); }, false},
        {"recent", [](TMainForm &w) { w.RecentFileItems.back()->trigger(); }, true},
        {"drop", [&other](TMainForm &w) { w.OpenDroppedFiles({other}); }, true},
    };
    for (const TCommand &c : commands) {
        SCOPED_TRACE(c.Name);
        TMainForm &w = Make({FullEditionSwitch, other});
        ASSERT_EQ(w.OpenChart(Chart), ocRead);
        const size_t count = w.Elements().size();
        DeleteLastElement(w);
        // The chart's own page setup, which a new chart would replace.
        w.PageSetup.LeftMargin += 123;
        const int margin = w.PageSetup.LeftMargin;
        {
            TQuestionAnswerer cancel(Qt::Key_Escape);
            c.Run(w);
            EXPECT_EQ(cancel.Asked, 1);
        }
        EXPECT_EQ(w.PageSetup.LeftMargin, margin);
        EXPECT_EQ(w.CurrentChartFile, Chart);
        EXPECT_EQ(w.Elements().size(), count - 1);
        EXPECT_TRUE(w.ChartModified);
        TQuestionAnswerer discard(Qt::Key_D);
        c.Run(w);
        EXPECT_EQ(discard.Asked, 1);
        EXPECT_EQ(Bytes(Chart), Original);
        EXPECT_FALSE(w.ChartModified);
        if (c.Opens) {
            EXPECT_EQ(w.CurrentChartFile, other);
            EXPECT_EQ(int(w.Elements().size()), otherCount);
        } else {
            EXPECT_TRUE(w.CurrentChartFile.isEmpty());
            EXPECT_TRUE(w.Elements().empty());
        }
        Drop();
    }
}

// An untitled chart is named by the caption's untitled name; Save goes through Save as, and
// cancelling that keeps the window open.
TEST_F(EditionAndSaving, UntitledChartIsSavedThroughSaveAs)
{
    TMainForm &w = Make({FullEditionSwitch});
    generatedchart::Generate(w, 12, 3);
    const int count = int(w.Elements().size());
    w.MarkModified();
    {
        TQuestionAnswerer save(Qt::Key_Return); // the Save as dialog is cancelled
        EXPECT_FALSE(w.close());
        EXPECT_EQ(save.Text, QStringLiteral("Save changes to (untitled)?"));
        EXPECT_EQ(save.SaveAsShown, 1);
    }
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.ChartModified);
    const QString path = Dir.filePath(QStringLiteral("new chart.orc"));
    TQuestionAnswerer save(Qt::Key_Return, path);
    EXPECT_TRUE(w.close());
    EXPECT_EQ(save.SaveAsShown, 1);
    EXPECT_EQ(ElementsInFile(path), count);
}

} // namespace
