/*
 * Holds the PDF export dialog and the model behind it. TSavePdfModel carries the file name, the
 * chosen filter, the folder and the export options. Its TargetPath turns the typed name into a
 * full path, or into an empty string when no file can be written. The form builds four tabs,
 * copies a model into its controls with ShowModel and back with ReadModel, and checks the name and
 * any existing file in accept before closing. Browse and accept both move Folder to the chosen
 * file's folder; Execute keeps that folder even on Cancel and, on OK, stores the resolved path as
 * the file name.
 */
#include "output/forms/SavePdfForm.h"

#include "messages/HelpMessage.h"
#include "messages/MessageCatalogue.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

// A filter's position in this list is the index kept in the model and selected in the type box.
const QStringList TSavePdfModel::Filters = {QStringLiteral("Adobe PDF files (*.pdf)"), QStringLiteral("All files (*)")};

QString TSavePdfModel::TargetPath() const
{
    QString name = FileName.trimmed();
    // A blank name, or one still holding a wildcard such as the remembered "*.pdf", gives no path.
    if (name.isEmpty() || name.contains(u'*'))
        return {};
    const qsizetype slash = name.lastIndexOf(u'/');
    const QString base = name.mid(slash + 1);
    // A name ending in a slash, or one whose last part is "." or "..", has no file part.
    if (base.isEmpty() || base == QStringLiteral(".") || base == QStringLiteral(".."))
        return {};
    if (FilterIndex == PdfFilter) {
        const qsizetype dot = base.lastIndexOf(u'.');
        // The extension with its dot, as the file-type rule counts it: none, or a lone ".".
        const qsizetype extension = dot < 0 ? 0 : base.size() - dot;
        // With the PDF filter, a name without a real extension gets ".pdf": "chart" and "chart."
        // both become "chart.pdf", while "chart.txt" and ".pdf" are kept as they are.
        if (extension < 2) {
            if (name.endsWith(u'.'))
                name.chop(1);
            name += QStringLiteral(".pdf");
        }
    }
    // A relative name is resolved against Folder and an absolute one is kept, and cleanPath folds
    // "." and ".." parts; a path naming an existing folder gives no path.
    const QString path = QDir::cleanPath(QDir(Folder).absoluteFilePath(name));
    if (QFileInfo(path).isDir())
        return {};
    return path;
}

// ---------------------------------------------------------------------------------------------

namespace {

QRadioButton *Radio(const char *name, const QString &caption, QWidget *parent)
{
    auto *b = new QRadioButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

QCheckBox *Check(const char *name, const QString &caption, QWidget *parent)
{
    auto *b = new QCheckBox(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

QComboBox *List(const char *name, const QStringList &entries, QWidget *parent)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->addItems(entries);
    return c;
}

QLineEdit *Edit(const char *name, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

struct TGridCell
{
    QWidget *Widget;
    // Row and Column place the widget; Rows and Columns give its span, one cell by default.
    int Row, Column, Rows = 1, Columns = 1;
};

// Lays the page out on a grid, with the spare room below the last row.
void Place(QWidget *page, std::initializer_list<TGridCell> cells)
{
    auto *grid = new QGridLayout(page);
    // Counts the grid rows used, so the stretch goes on the first free row.
    int rows = 0;
    for (const TGridCell &c : cells) {
        grid->addWidget(c.Widget, c.Row, c.Column, c.Rows, c.Columns);
        // A widget spanning rows ends at Row + Rows, so a cell at row 2 with one row gives 3.
        rows = std::max(rows, c.Row + c.Rows);
    }
    // Only the row after the last one stretches, so extra height gathers below the controls and
    // not between them.
    grid->setRowStretch(rows, 1);
}

// A group of radio buttons for the values 1, 2, ... in order.
QGroupBox *RadioGroup(const QString &title, std::initializer_list<QRadioButton *> buttons, QWidget *parent)
{
    auto *box = new QGroupBox(title, parent);
    auto *layout = new QVBoxLayout(box);
    for (QRadioButton *b : buttons)
        layout->addWidget(b);
    return box;
}

void CheckByValue(std::initializer_list<QRadioButton *> buttons, int value, int fallback)
{
    // A value outside 1..n falls back, so a stored value that does not fit still checks one
    // button: 0 with fallback 4 checks the fourth. The fallback itself must lie in 1..n.
    const int v = value >= 1 && value <= int(buttons.size()) ? value : fallback;
    (*(buttons.begin() + (v - 1)))->setChecked(true);
}

int ValueOf(std::initializer_list<const QRadioButton *> buttons)
{
    // Buttons count from 1 in the order given, matching CheckByValue; with none checked the answer
    // is 1.
    int v = 1;
    for (const QRadioButton *b : buttons) {
        if (b->isChecked())
            return v;
        ++v;
    }
    return 1;
}

} // namespace

TSavePDFForm::TSavePDFForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SavePDFForm"));
    setWindowTitle(QStringLiteral("Export PDF file"));
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->addTab(MakeFilePage(), QStringLiteral("File"));
    PageControl1->addTab(MakeInfoPage(), QStringLiteral("Info"));
    PageControl1->addTab(MakeOptionsPage(), QStringLiteral("Options"));
    PageControl1->addTab(MakeSecurityPage(), QStringLiteral("Security"));
    // Moving back to the File tab puts the focus on the name again.
    connect(PageControl1, &QTabWidget::currentChanged, this, &TSavePDFForm::PageChanged);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("OKBtn"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("CancelBtn"));
    connect(buttons, &QDialogButtonBox::accepted, this, &TSavePDFForm::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TSavePDFForm::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1);
    layout->addWidget(buttons);
    // Sets the enabled state of the security controls now that they all exist; ShowModel sets it
    // again for the loaded values.
    EncryptCBClick();
}

QWidget *TSavePDFForm::MakeFilePage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("FilePage"));
    FileNameEdit = Edit("FileNameEdit", page);
    FileNameEdit->setMinimumWidth(360);
    BrowseBtn = new QPushButton(QStringLiteral("&Browse..."), page);
    BrowseBtn->setObjectName(QStringLiteral("BrowseBtn"));
    FilterComboBox1 = List("FilterComboBox1", TSavePdfModel::Filters, page);
    FolderLabel = new QLabel(page);
    FolderLabel->setObjectName(QStringLiteral("FolderLabel"));
    // Plain text, so a folder name is shown as it is and not read as markup.
    FolderLabel->setTextFormat(Qt::PlainText);
    FolderLabel->setWordWrap(true);
    connect(BrowseBtn, &QPushButton::clicked, this, &TSavePDFForm::BrowseBtnClick);

    auto *nameLabel = new QLabel(QStringLiteral("File &name:"), page);
    nameLabel->setBuddy(FileNameEdit);
    auto *typeLabel = new QLabel(QStringLiteral("Save as &type:"), page);
    typeLabel->setBuddy(FilterComboBox1);
    // The type box spans the name and Browse columns, and the folder note spans all three columns.
    Place(page, {{nameLabel, 0, 0}, {FileNameEdit, 0, 1}, {BrowseBtn, 0, 2}, {typeLabel, 1, 0},
                 {FilterComboBox1, 1, 1, 1, 2}, {FolderLabel, 2, 0, 1, 3}});
    return page;
}

QWidget *TSavePDFForm::MakeInfoPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("InfoPage"));
    TitleEdit = Edit("TitleEdit", page);
    SubjectEdit = Edit("SubjectEdit", page);
    KeywordsEdit = Edit("KeywordsEdit", page);
    AuthorEdit = Edit("AuthorEdit", page);
    auto *form = new QFormLayout(page);
    form->addRow(QStringLiteral("&Title:"), TitleEdit);
    form->addRow(QStringLiteral("&Subject:"), SubjectEdit);
    form->addRow(QStringLiteral("&Keywords:"), KeywordsEdit);
    form->addRow(QStringLiteral("&Author:"), AuthorEdit);
    return page;
}

QWidget *TSavePDFForm::MakeOptionsPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("OptionsPage"));
    CompRB1 = Radio("CompRB1", QStringLiteral("&None"), page);
    CompRB2 = Radio("CompRB2", QStringLiteral("&Run length"), page);
    CompRB3 = Radio("CompRB3", QStringLiteral("&Deflate text"), page);
    CompRB4 = Radio("CompRB4", QStringLiteral("F&ast deflate text"), page);
    EncodeRB1 = Radio("EncodeRB1", QStringLiteral("N&o encoding"), page);
    EncodeRB2 = Radio("EncodeRB2", QStringLiteral("ASC&II85"), page);
    EncodeRB3 = Radio("EncodeRB3", QStringLiteral("H&ex"), page);
    ImageQualityList = List("ImageQualityList",
                            {QStringLiteral("No compression"), QStringLiteral("100%"), QStringLiteral("75%"),
                             QStringLiteral("50%"), QStringLiteral("25%"), QStringLiteral("10%")},
                            page);
    PageModeList = List("PageModeList",
                        {QStringLiteral("Use None"), QStringLiteral("Use Outlines"), QStringLiteral("Use Thumbs"),
                         QStringLiteral("Full Screen")},
                        page);
    FontModeList = List("FontModeList",
                        {QStringLiteral("Use TrueType Fonts"), QStringLiteral("Embed TrueType Fonts"),
                         QStringLiteral("Embed only Symbol TrueType Fonts"), QStringLiteral("Use 14 Base Type1 Fonts"),
                         QStringLiteral("TTF Subsets: only used codepages"),
                         QStringLiteral("TTF Subsets: only used chars")},
                        page);
    ThumbsCB = Check("ThumbsCB", QStringLiteral("Create &thumbnails"), page);
    BigImageCB = Check("BigImageCB", QStringLiteral("Full si&zed images"), page);
    LaunchCB = Check("LaunchCB", QStringLiteral("&Launch Acrobat Reader"), page);
    LaunchCB->setToolTip(QStringLiteral("Opens the new file in the desktop's PDF viewer."));
    UnusedOptionsLabel = new QLabel(QStringLiteral("Image quality, encoding, font mode and thumbnails are kept for "
                                                   "other programs; this export does not use them."),
                                    page);
    UnusedOptionsLabel->setObjectName(QStringLiteral("UnusedOptionsLabel"));
    UnusedOptionsLabel->setWordWrap(true);

    auto *compression = RadioGroup(QStringLiteral("Compression"), {CompRB1, CompRB2, CompRB3, CompRB4}, page);
    auto *encoding = RadioGroup(QStringLiteral("Encoding"), {EncodeRB1, EncodeRB2, EncodeRB3}, page);
    auto *lists = new QFormLayout;
    lists->addRow(QStringLiteral("Image &quality:"), ImageQualityList);
    lists->addRow(QStringLiteral("&Page mode:"), PageModeList);
    lists->addRow(QStringLiteral("&Font mode:"), FontModeList);

    auto *listsHolder = new QWidget(page);
    listsHolder->setLayout(lists);
    lists->setContentsMargins(0, 0, 0, 0);
    Place(page, {{compression, 0, 0}, {encoding, 0, 1}, {listsHolder, 1, 0, 1, 2}, {ThumbsCB, 2, 0},
                 {BigImageCB, 2, 1}, {LaunchCB, 3, 0, 1, 2}, {UnusedOptionsLabel, 4, 0, 1, 2}});
    return page;
}

QWidget *TSavePDFForm::MakeSecurityPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("SecurityPage"));
    EncryptCB = Check("EncryptCB", QStringLiteral("&Encrypt PDF File"), page);
    OwnerPWEdit = Edit("OwnerPWEdit", page);
    UserPWEdit = Edit("UserPWEdit", page);
    // Both passwords are masked while typed.
    for (QLineEdit *e : {OwnerPWEdit, UserPWEdit})
        e->setEchoMode(QLineEdit::Password);
    HighSecurityCB = Check("HighSecurityCB", QStringLiteral("Use &128 bit security"), page);
    EncryptOpt1CB = Check("EncryptOpt1CB", QStringLiteral("Enable &printing"), page);
    EncryptOpt2CB = Check("EncryptOpt2CB", QStringLiteral("Enable &copying"), page);
    EncryptOpt3CB = Check("EncryptOpt3CB", QStringLiteral("Enable cha&nge"), page);
    connect(EncryptCB, &QCheckBox::toggled, this, &TSavePDFForm::EncryptCBClick);

    auto *form = new QFormLayout(page);
    form->addRow(EncryptCB);
    form->addRow(QStringLiteral("&Owner password:"), OwnerPWEdit);
    form->addRow(QStringLiteral("&User password:"), UserPWEdit);
    auto *ownerHint = new QLabel(QStringLiteral("Without an owner password a random one is set, so the "
                                                "permissions below cannot be lifted."),
                                 page);
    ownerHint->setObjectName(QStringLiteral("OwnerHintLabel"));
    ownerHint->setWordWrap(true);
    form->addRow(ownerHint);
    form->addRow(HighSecurityCB);
    form->addRow(EncryptOpt1CB);
    form->addRow(EncryptOpt2CB);
    form->addRow(EncryptOpt3CB);
    return page;
}

void TSavePDFForm::ShowModel(const TSavePdfModel &m)
{
    const TPdfSettings &o = m.Options;
    FileNameEdit->setText(m.FileName);
    // A stored index outside the list selects the first filter.
    FilterComboBox1->setCurrentIndex(m.FilterIndex >= 0 && m.FilterIndex < FilterComboBox1->count() ? m.FilterIndex : 0);
    Folder = m.Folder;
    ShowFolder();
    TitleEdit->setText(o.Title);
    SubjectEdit->setText(o.Subject);
    KeywordsEdit->setText(o.Keywords);
    AuthorEdit->setText(o.Author);
    // Stored values outside the choices fall back: compression to the fourth button, encoding to
    // the first, and the combo lists to their first entry, or the second for font mode.
    CheckByValue({CompRB1, CompRB2, CompRB3, CompRB4}, o.Compression, 4);
    CheckByValue({EncodeRB1, EncodeRB2, EncodeRB3}, o.Encode, 1);
    auto index = [](QComboBox *c, int v, int fallback) { c->setCurrentIndex(v >= 0 && v < c->count() ? v : fallback); };
    index(ImageQualityList, o.JPEGQuality, 0);
    index(PageModeList, o.PageMode, 0);
    index(FontModeList, o.FontMode, 1);
    ThumbsCB->setChecked(o.Thumbs);
    BigImageCB->setChecked(o.BigImages);
    LaunchCB->setChecked(o.Launch);
    EncryptCB->setChecked(o.Encrypt);
    // The passwords come from the model's Passwords, apart from the options section.
    OwnerPWEdit->setText(m.Passwords.Owner);
    UserPWEdit->setText(m.Passwords.User);
    HighSecurityCB->setChecked(o.Sec128);
    EncryptOpt1CB->setChecked(o.Encrypt1);
    EncryptOpt2CB->setChecked(o.Encrypt2);
    EncryptOpt3CB->setChecked(o.Encrypt3);
    // Called explicitly because setChecked emits toggled only when the state changes, and the
    // security controls must follow the loaded value either way.
    EncryptCBClick();
}

void TSavePDFForm::ReadModel(TSavePdfModel &m) const
{
    TPdfSettings &o = m.Options;
    m.FileName = FileNameEdit->text();
    // The index is stored as it is; TargetPath compares it with PdfFilter to decide whether ".pdf"
    // is added.
    m.FilterIndex = FilterComboBox1->currentIndex();
    m.Folder = Folder;
    o.Title = TitleEdit->text();
    o.Subject = SubjectEdit->text();
    o.Keywords = KeywordsEdit->text();
    o.Author = AuthorEdit->text();
    // Radio groups are stored as values from 1, combo boxes as indexes from 0.
    o.Compression = ValueOf({CompRB1, CompRB2, CompRB3, CompRB4});
    o.Encode = ValueOf({EncodeRB1, EncodeRB2, EncodeRB3});
    o.JPEGQuality = ImageQualityList->currentIndex();
    o.PageMode = PageModeList->currentIndex();
    o.FontMode = FontModeList->currentIndex();
    o.Thumbs = ThumbsCB->isChecked();
    o.BigImages = BigImageCB->isChecked();
    o.Launch = LaunchCB->isChecked();
    o.Encrypt = EncryptCB->isChecked();
    m.Passwords.Owner = OwnerPWEdit->text();
    m.Passwords.User = UserPWEdit->text();
    o.Sec128 = HighSecurityCB->isChecked();
    o.Encrypt1 = EncryptOpt1CB->isChecked();
    o.Encrypt2 = EncryptOpt2CB->isChecked();
    o.Encrypt3 = EncryptOpt3CB->isChecked();
}

bool TSavePDFForm::Execute(TSavePdfModel &model)
{
    ShowModel(model);
    // Each run opens on the File tab, whichever tab was showing when the dialog was last closed.
    PageControl1->setCurrentIndex(0);
    const bool ok = exec() == QDialog::Accepted;
    // Closing keeps the folder for next time; only OK keeps the rest.
    if (ok)
        ReadModel(model);
    // Browse can move Folder even in a run that ends with Cancel.
    model.Folder = Folder;
    if (ok)
        model.FileName = model.TargetPath();
    return ok;
}

void TSavePDFForm::accept()
{
    // ReadModel fills a scratch model, Folder included, so the path is resolved exactly as Execute
    // will resolve it after closing.
    TSavePdfModel m;
    ReadModel(m);
    const QString path = m.TargetPath();
    if (path.isEmpty()) {
        // Focus goes to the name on the File tab first, so the user is placed there after the
        // message.
        FocusFileName();
        ShowHelpMessage(QStringLiteral("Filename required."),
                        QStringLiteral("You have not entered a file name for the new PDF file."),
                        QStringLiteral("Enter a file name."), 0, mbOK, mkWarning);
        return;
    }
    // An existing file needs confirmation: No keeps the dialog open for another name, and Cancel
    // or any other answer closes it as cancelled.
    if (QFileInfo::exists(path)) {
        const int answer = ShowHelpMessage(FillMessage(MsgText[51], QFileInfo(path).fileName()), MsgInfo[51],
                                           MsgDo[51], 0, mbYesNoCancel, mkConfirm);
        if (answer == mrNo)
            return;
        if (answer != mrYes) {
            reject();
            return;
        }
    }
    // The resolved path replaces the typed name, so Execute's TargetPath finds the same file, and
    // its folder becomes the one remembered.
    Folder = QFileInfo(path).absolutePath();
    FileNameEdit->setText(path);
    QDialog::accept();
}

void TSavePDFForm::BrowseBtnClick()
{
    TSavePdfModel m;
    ReadModel(m);
    const QString current = m.TargetPath();
    // The save dialog starts at the current target path, or at Folder when the name gives none.
    QFileDialog dialog(this, QStringLiteral("Export PDF file"), current.isEmpty() ? Folder : current);
    dialog.setObjectName(QStringLiteral("SaveDialog1"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(TSavePdfModel::Filters);
    // value gives an empty string for an index outside the list, so no filter is preselected then.
    dialog.selectNameFilter(TSavePdfModel::Filters.value(FilterComboBox1->currentIndex()));
    // The dialog's OK asks about an existing file, once.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    // A cancelled dialog, or one that returns no file, changes nothing.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString chosen = dialog.selectedFiles().first();
    // The chosen filter's position becomes the index; a filter not found gives -1, which is raised
    // to 0.
    FilterComboBox1->setCurrentIndex(std::max<int>(0, int(TSavePdfModel::Filters.indexOf(dialog.selectedNameFilter()))));
    Folder = QFileInfo(chosen).absolutePath();
    FileNameEdit->setText(chosen);
    ShowFolder();
}

void TSavePDFForm::EncryptCBClick()
{
    TSavePdfModel m;
    // A scratch model holding only the Encrypt state decides, through SecurityEnabled, whether the
    // password and permission controls can be used.
    m.Options.Encrypt = EncryptCB->isChecked();
    const bool on = m.SecurityEnabled();
    for (QWidget *w : std::initializer_list<QWidget *>{OwnerPWEdit, UserPWEdit, HighSecurityCB, EncryptOpt1CB,
                                                        EncryptOpt2CB, EncryptOpt3CB})
        w->setEnabled(on);
}

void TSavePDFForm::PageChanged(int index)
{
    // Index 0 is the File tab.
    if (index == 0)
        FocusFileName();
}

void TSavePDFForm::showEvent(QShowEvent *event)
{
    // The base handler runs first; the focus is then set on the name when the File tab is the one
    // showing.
    QDialog::showEvent(event);
    if (PageControl1->currentIndex() == 0)
        FocusFileName();
}

void TSavePDFForm::ShowFolder()
{
    // The folder is shown with the platform's separators, for example backslashes on Windows.
    FolderLabel->setText(QStringLiteral("A name without a folder is saved in: ") + QDir::toNativeSeparators(Folder));
}

void TSavePDFForm::FocusFileName()
{
    // Switching tabs here emits currentChanged, which calls this method again through PageChanged;
    // that second call finds the tab already selected, so the recursion ends there.
    PageControl1->setCurrentIndex(0);
    FileNameEdit->selectAll();
    FileNameEdit->setFocus();
}
