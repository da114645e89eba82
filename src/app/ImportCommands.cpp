// The main window's chart generation: the import commands, the previous import, the root
// selection and the run itself, and what a run asks of the window.
#include "app/MainForm.h"

#include "app/forms/QueryWithOption.h"
#include "chart/ChartState.h"
#include "chart/Outline.h"
#include "chart/forms/OrrimberEdit.h"
#include "data/FamilyDatabase.h"
#include "data/forms/DatabaseForm.h"
#include "gedcom/GedcomFileImport.h"
#include "generate/ImportProfiles.h"
#include "generate/LinkedDatabases.h"
#include "generate/forms/RecordSelForm.h"
#include "messages/HelpMessage.h"
#include "messages/MessageCatalogue.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace {

// The run's progress is the window's busy state, which ExtractTree enters (with its caption and
// a maximum of a quarter of the people) and leaves itself; the layout only steps it.
class TRunProgress final : public TProgress
{
public:
    explicit TRunProgress(TChartEditor &editor) : Editor(editor) {}
    void Begin(int64_t, const QString &, bool) override {}
    bool Step() override { return Editor.StepBusy(); }
    void End() override {}

private:
    TChartEditor &Editor;
};

// A menu caption shows "&" as itself only when doubled.
QString MenuText(QString text) { return text.replace(u'&', QStringLiteral("&&")); }

} // namespace

void TMainForm::SetPrevImport(const QString &text, int kind)
{
    if (text.isEmpty()) {
        PrevImportText.clear();
        Previousimport1->setText(MiscText[143]);
        Previousimport1->setEnabled(false);
        PrevImpBtn->setEnabled(false);
        PrevImpBtn->setToolTip(MiscText[143]);
        return;
    }
    PrevImportText = text;
    PrevImportKind = kind;
    const QString d = FillMessage(MiscText[44], QStringList{ChartKindWords(kind), text});
    PrevImpBtn->setEnabled(true);
    PrevImpBtn->setToolTip(MiscText[48] + d);
    Previousimport1->setText(MenuText(d.left(1).toUpper() + d.mid(1)));
    Previousimport1->setEnabled(!Busy);
}

void TMainForm::Previousimport1Click()
{
    if (Busy || PrevImportText.isEmpty())
        return;
    FinishEditingText();
    ExtractTree(PrevImportKind, -1);
}

QStringList TMainForm::ImportProfileNames() const { return ProfileNames(ProfileFolder(Folders.SettingsFile)); }

void TMainForm::ChooseImportProfile(const QString &name)
{
    const TProfileOutcome outcome = LoadProfile(ImportProfiles, name, ImportOptions);
    if (outcome.HasMessage())
        ShowHelpMessage(outcome.Message.Message, outcome.Message.Info, outcome.Message.Remedy, 0, mbOK,
                        outcome.Message.Kind);
    Settings.ImpSetup = ImportProfiles.LoadedName();
}

void TMainForm::ImportTree(int kind)
{
    if (Busy || (InPlaceEditor && InPlaceEditor->IsEditing()))
        return;
    FinishEditingText();
    if (!Settings.FolkwrightDBPath.isEmpty()) {
        TDatabaseForm form(this);
        TFamilyTables &tables = FamilyTables();
        form.Prepare(tables.Database() && !tables.IsTemporary() ? tables.DatabaseName() : Settings.FolkwrightDBPath);
        const int answer = form.exec();
        if (answer == QDialog::Accepted) {
            const QString folder = QDir::cleanPath(form.ChosenPath());
            QString message;
            if (!ActivateLinkedDatabase(tables, folder, message)) {
                ShowHelpMessage(message, MsgInfo[53], MsgDo[53], 0, mbOK, mkError);
                return;
            }
            SetPrevImport(u'"' + QFileInfo(folder).fileName() + u'"', kind);
            GedcomSession().PicturesFolder = QDir(folder).filePath(QStringLiteral("Pictures"));
            LinkedImport = true;
            ExtractTree(kind, -1);
            return;
        }
        if (answer != TDatabaseForm::GedcomResult)
            return;
    }
    LinkedImport = false;
    const QString file = QFileDialog::getOpenFileName(this, MiscText[154], Folders.DocumentsFolder,
                                                      QStringLiteral("GEDCOM files (*.ged);;All files (*)"));
    if (file.isEmpty())
        return;
    ImportGedcom(QFileInfo(file).absoluteFilePath(), kind, -1, false);
}

bool TMainForm::ExtractTree(int kind, int64_t code, bool interactive)
{
    TFamilyTables &tables = FamilyTables();
    if (!tables.Database())
        return false;
    if (!RootSelForm) {
        RootSelForm = new TRootSelForm(this);
        RootSelForm->ProfileChosen = [this](const QString &name) { ChooseImportProfile(name); };
    }
    TRootSelForm &form = *RootSelForm;
    form.SetSource(PrevImportText);
    form.SetRootOptions(RootOptionsFromSettings(Settings));
    form.SetOptionsVisible(kind, LinkedImport);
    form.FillSetupsList(ImportProfileNames(), ImportProfiles.LoadedName());
    form.Prepare(tables.Database(), code);
    // Started with a root and asked to ask nothing: the current options, no dialog. A root
    // that is not in the data is put to the user after all.
    const bool ask = interactive || code < 0 || !form.CodeValid();
    if (ask && form.exec() != QDialog::Accepted)
        return false;
    StoreRootOptions(form.RootOptions(), Settings);
    TGenerationRequest request = form.Request(ImportOptions);
    request.SourceText = PrevImportText;
    request.PicturesFolder = LinkedImport ? GedcomSession().PicturesFolder : QString();
    request.GridOn = Settings.GridOn;
    // A run that asks nothing matches the grid to the fonts as if the question were off.
    request.AdjustGrid = Settings.AdjustGrid && ask;

    const int64_t people = tables.PersonTable.Active() ? tables.PersonTable.RecordCount() : 0;
    BeginBusy(std::max<int64_t>(1, people / 4), FillMessage(MiscText[98], ChartKindWords(kind)), true);
    const int databaseIndex = request.Linked ? AddNewLinkDB(DbLinks(), tables.DatabaseName()) : -1;
    if (!RunProgress)
        RunProgress = std::make_unique<TRunProgress>(*this);
    TGenerationOutcome outcome;
    try {
        outcome = RunGeneration(*this, tables, request, databaseIndex, *this);
    } catch (...) {
        if (Busy)
            EndBusy();
        throw;
    }
    if (Busy)
        EndBusy();
    LastGeneration = outcome;
    // A chart refused as too big was told so during the run already.
    if (!outcome.Ran && !outcome.Message.isEmpty() && !outcome.TooBig)
        ShowHelpMessage(outcome.Message, QString(), QString(), 0, mbOK, mkInformation);
    if (outcome.Ran && !outcome.CycleNotice.isEmpty())
        ShowHelpMessage(
            outcome.CycleNotice,
            QStringLiteral(
                "The family data records this person among their own ancestors or descendants, "
                "so the chart shows the person once more and stops there."),
            QStringLiteral("Check the parents and children recorded for this person."), 0, mbOK,
            mkWarning);
    if (outcome.Ran && !SelectionList.empty())
        CentreOnElement(true);
    InvalidateDrawingArea();
    UpdateCommandStates();
    return outcome.Ran;
}

TGenerationHost::TGridAnswer TMainForm::AskGridSpacing(int)
{
    // With the question switched off the spacing follows the fonts without asking.
    if (!Settings.AdjustGrid)
        return TGridAnswer::Yes;
    if (!QueryWithOption)
        QueryWithOption = new TQueryWithOption(this);
    const TQueryWithOption::TAnswer answer = QueryWithOption->Ask(MiscText[115], MiscText[116]);
    if (QueryWithOption->OptionChecked())
        Settings.AdjustGrid = false;
    switch (answer) {
    case TQueryWithOption::Yes: return TGridAnswer::Yes;
    case TQueryWithOption::No: return TGridAnswer::No;
    default: return TGridAnswer::Cancel;
    }
}

void TMainForm::ChartTooBig() { ShowHelpMessage(MsgText[9], MsgInfo[9], MsgDo[9], 0, mbOK, mkError); }

void TMainForm::SwitchSnapOff()
{
    // Through the grid command, so that its menu item and button show the change.
    if (!Settings.GridOn)
        return;
    Snaptogrid1->setChecked(true);
    GridBtnClick();
}

TProgress *TMainForm::Progress()
{
    if (!RunProgress)
        RunProgress = std::make_unique<TRunProgress>(*this);
    return RunProgress.get();
}
