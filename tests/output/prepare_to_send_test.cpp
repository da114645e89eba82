// Prepare to send in a temporary folder: what is copied, cleared, named, refused and reported.
// The desktop trash is redirected into the test's folder.
#include "chart/ChartEditor.h"
#include "chart/ChartFileIO.h"
#include "chart/ChartGroup.h"
#include "chart/ChartImage.h"
#include "messages/MessageCatalogue.h"
#include "output/PrepareToSend.h"
#include "output/forms/PrepareForm.h"
#include "platform/SettingsModel.h"
#include "support/MessageCapture.h"
#include "support/ScopedHome.h"

#include "TestElements.h"
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QtEndian>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Creates the parent folders, then writes the bytes. Failures are ASSERTs, so callers wrap it in
// ASSERT_NO_FATAL_FAILURE to stop the test.
void WriteBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// An unreadable or missing file reads as an empty array.
QByteArray ReadBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A small real picture; `shade` makes pictures of the same size differ.
void WritePicture(const QString &path, int shade = 100)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    // A real PNG, so the picture loader accepts it. The fill shade makes two same-sized pictures
    // differ, which the collision test relies on (shades 10 and 250).
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(QColor(shade, 20, 200));
    ASSERT_TRUE(image.save(path, "PNG")) << path.toStdString();
}

// A BMP header announcing 20000 x 20000 pixels, with no pixels behind it.
QByteArray HugeBmpHeader()
{
    // A 14-byte file header plus a 40-byte info header gives 54 bytes before any pixels. The size
    // field claims 54 + 20000*3*20000 = 1,200,000,054 bytes, which still fits in int32.
    QByteArray bmp("BM", 2);
    char v[4];
    // BMP fields are little-endian; each lambda appends one converted value.
    auto i32 = [&](int32_t x) { qToLittleEndian(x, v), bmp.append(v, 4); };
    auto i16 = [&](int16_t x) { qToLittleEndian(x, v), bmp.append(v, 2); };
    i32(54 + 20000 * 3 * 20000), i32(0), i32(54);
    // Info header: its size, width, height, one plane, 24 bits per pixel, then zeros and
    // resolutions. No pixel data follows.
    i32(40), i32(20000), i32(20000), i16(1), i16(24), i32(0), i32(0), i32(2835), i32(2835), i32(0), i32(0);
    return bmp;
}

// Picture element with its own in-memory 8x6 image, so it has a picture whatever FileName holds.
// FileName is the source path the prepare step copies. The caller hands the pointer to AddElement
// or AddNewChild.
TChartImage *MakeImage(const QString &fileName, int32_t id = -1)
{
    auto *image = new TChartImage(id);
    image->Width = 8;
    image->Height = 6;
    image->Picture = QImage(8, 6, QImage::Format_RGB32);
    image->Picture.fill(Qt::gray);
    image->FileName = fileName;
    return image;
}

// An editor whose user aborts once `stepsBeforeAbort` steps have been made.
class TAbortingEditor : public TChartEditor
{
public:
    // Large enough that no test runs out of steps unless it sets a smaller value.
    int StepsBeforeAbort = 1 << 30;
    // Post-decrement: with 1 the first call answers true and the second false. With that setting
    // the abort test expects two pictures copied.
    bool StepBusy() override { return StepsBeforeAbort-- > 0; }
};

// Each test gets its own temporary root and a home under it, so the trash lands inside the test's
// folder. It also gets an aborting editor, captured messages, and hooks that record name requests
// and chart saves.
class PrepareRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Root.isValid());
        // The home lives under Root; TearDown drops it before the fixture's members are destroyed.
        Home = std::make_unique<TScopedHome>(Path(QStringLiteral("home")));
    }
    void TearDown() override { Home.reset(); }

    QString Path(const QString &relative) const { return Root.filePath(relative); }
    QString TrashFiles() const { return Home->TrashFiles(); }

    // Adds a picture element for `file` at the top level.
    void AddPicture(const QString &file) { Ed.AddElement(MakeImage(file)); }

    TPrepareOutcome Run(TPrepareRequest request)
    {
        TPrepareHooks hooks;
        // Counts the requests and records the output folder's contents at the moment of asking, so
        // tests can prove the name is asked before clearing.
        hooks.AskChartName = [this] {
            ++NameAsked;
            NameAskedWhile = QDir(Path(QStringLiteral("out"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
            return NameAnswer;
        };
        // Records the path, then writes a real chart file there so the copy can be read back.
        hooks.SaveChartCopy = [this](const QString &path) {
            SavedCopies << path;
            return SaveChartFile(path);
        };
        return PrepareToSend(Ed, request, hooks);
    }
    // Builds a request with nothing cleared and no chart copy unless asked.
    TPrepareRequest Request(const QString &folder, bool clear = false, bool copyChart = false) const
    {
        TPrepareRequest r;
        r.Folder = folder;
        r.ClearFolder = clear;
        r.CopyChart = copyChart;
        return r;
    }
    QStringList Entries(const QString &folder) const
    {
        // System entries are included so pipes and dangling links show up; sorted by name for
        // exact comparisons.
        return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                      QDir::Name);
    }

    // Declared first, so the temporary tree outlives everything placed in it.
    QTemporaryDir Root;
    std::unique_ptr<TScopedHome> Home;
    TAbortingEditor Ed;
    // Declared after Ed, so it is built after the editor and destroyed before it.
    TScopedEditor Scope{Ed};
    TMessageCapture Messages;
    // Returned by the AskChartName hook.
    QString NameAnswer;
    int NameAsked = 0;
    QStringList NameAskedWhile;
    QStringList SavedCopies;
};

// Copies must follow the tree depth first: a, then b in the inner group, then c in the outer
// group, then d. The picture without a FileName and the box add nothing.
TEST_F(PrepareRun, CopiesEveryPictureDepthFirstAndTheChartUnderItsOwnName)
{
    const QString pics = Path(QStringLiteral("pics"));
    for (const char *name : {"a.png", "b.png", "c.png", "d.png"})
        ASSERT_NO_FATAL_FAILURE(WritePicture(pics + u'/' + QLatin1String(name)));
    AddPicture(pics + QStringLiteral("/a.png"));
    // A group inside a group, then a picture inserted from a file (no FileName).
    auto *outer = new TChartGroup(-1);
    Ed.AddElement(outer);
    // Children get fresh ids from the editor, while top-level elements are created with -1.
    auto *inner = new TChartGroup(Ed.NextElementId());
    inner->AddNewChild(MakeImage(pics + QStringLiteral("/b.png"), Ed.NextElementId()));
    outer->AddNewChild(inner);
    outer->AddNewChild(MakeImage(pics + QStringLiteral("/c.png"), Ed.NextElementId()));
    // The inner group's bounds are recomputed first because the outer group's bounds contain them.
    inner->RecalcBounds();
    outer->RecalcBounds();
    AddPicture(QString());
    AddPicture(pics + QStringLiteral("/d.png"));
    AddTestBox(Ed, 0, 0);
    // Only the four pictures with a file count; the empty FileName is left out.
    EXPECT_EQ(PictureSourceFiles(Ed.Elements()).size(), 4);

    // Trailing slash, clearing and a chart copy in one run, into a folder that does not exist yet.
    TPrepareRequest request = Request(Path(QStringLiteral("out/sub/")), true, true);
    request.ChartFile = Path(QStringLiteral("charts/family.orc"));
    const TPrepareOutcome out = Run(request);

    EXPECT_EQ(out.Status, TPrepareStatus::Done);
    EXPECT_EQ(out.Folder, Path(QStringLiteral("out/sub"))) << "created with its parents, trailing / removed";
    EXPECT_EQ(out.Copied, (QStringList{"a.png", "b.png", "c.png", "d.png"}));
    // A known chart file names the copy, so no name is asked.
    EXPECT_EQ(out.ChartCopy, Path(QStringLiteral("out/sub/family.orc")));
    EXPECT_EQ(NameAsked, 0);
    EXPECT_TRUE(out.Problems.empty());
    EXPECT_TRUE(Messages.Shown.empty()) << "nothing to report when all went well";
    EXPECT_EQ(Entries(out.Folder), (QStringList{"a.png", "b.png", "c.png", "d.png", "family.orc"}));
    EXPECT_EQ(ReadBytes(out.Folder + QStringLiteral("/c.png")), ReadBytes(pics + QStringLiteral("/c.png")));
    // The copy is a chart file that reads back with the same elements.
    TChartEditor copy;
    TChartReadResult read;
    // 0 is the result expected for a successful read.
    EXPECT_EQ(ReadChartFile(out.ChartCopy, copy, read), 0);
    EXPECT_EQ(copy.Elements().size(), Ed.Elements().size());
}

TEST_F(PrepareRun, AChartWithoutPictureFilesCopiesNothing)
{
    AddPicture(QString());
    AddTestBox(Ed, 0, 0);
    EXPECT_TRUE(PictureSourceFiles(Ed.Elements()).isEmpty());
    const TPrepareOutcome out = Run(Request(Path(QStringLiteral("out"))));
    EXPECT_EQ(out.Status, TPrepareStatus::Done);
    EXPECT_TRUE(out.Copied.isEmpty());
    EXPECT_TRUE(Entries(Path(QStringLiteral("out"))).isEmpty());
    EXPECT_TRUE(Messages.Shown.empty());
}

TEST_F(PrepareRun, AnUntitledChartIsNamedBeforeTheFolderIsCleared)
{
    // Answers that name a file give the copy's name: the file part only, spaces trimmed, ".orc"
    // added when there is no extension. Empty and ".." stop the run.
    struct TCase
    {
        const char *Answer;
        const char *Copy;  // empty: the run stops
    } cases[] = {
        {"chart", "chart.orc"},
        {"/somewhere/else/tree.orc", "tree.orc"},
        {"  my.chart ", "my.chart"},
        {"", ""},
        {"..", ""},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Answer);
        const QString out = Path(QStringLiteral("out"));
        // Each case starts from a folder holding only old.txt.
        QDir(out).removeRecursively();
        ASSERT_NO_FATAL_FAILURE(WriteBytes(out + QStringLiteral("/old.txt"), "old"));
        NameAnswer = QLatin1String(c.Answer);
        NameAsked = 0;
        const TPrepareOutcome result = Run(Request(out, true, true));
        EXPECT_EQ(NameAsked, 1);
        // The request came before clearing, whatever the answer.
        EXPECT_EQ(NameAskedWhile, QStringList{"old.txt"}) << "asked while the folder was untouched";
        if (*c.Copy) {
            EXPECT_EQ(result.Status, TPrepareStatus::Done);
            EXPECT_EQ(Entries(out), QStringList{QLatin1String(c.Copy)});
        } else {
            EXPECT_EQ(result.Status, TPrepareStatus::NoChartName);
            // A stopped run leaves the folder as it was.
            EXPECT_EQ(Entries(out), QStringList{"old.txt"});
        }
    }
    EXPECT_TRUE(Messages.Shown.empty());
}

TEST_F(PrepareRun, ClearingMovesOnlyRegularFilesToTheTrashAndRemovesLinksNotTargets)
{
    const QString out = Path(QStringLiteral("out"));
    const QString elsewhere = Path(QStringLiteral("elsewhere"));
    ASSERT_NO_FATAL_FAILURE(WriteBytes(out + QStringLiteral("/old.txt"), "old"));
    ASSERT_NO_FATAL_FAILURE(WriteBytes(out + QStringLiteral("/.hidden"), "hidden"));
    ASSERT_NO_FATAL_FAILURE(WriteBytes(out + QStringLiteral("/sub/keep.txt"), "keep"));
    ASSERT_NO_FATAL_FAILURE(WriteBytes(elsewhere + QStringLiteral("/target.txt"), "target"));
    ASSERT_TRUE(QFile::link(elsewhere + QStringLiteral("/target.txt"), out + QStringLiteral("/link.txt")));
    ASSERT_TRUE(QFile::link(elsewhere, out + QStringLiteral("/folderlink")));
    ASSERT_TRUE(QFile::link(Path(QStringLiteral("nowhere")), out + QStringLiteral("/dangling")));
    // A named pipe, an entry that is neither a regular file nor a folder.
    ASSERT_EQ(::mkfifo(QFile::encodeName(out + QStringLiteral("/pipe")).constData(), 0600), 0);

    const TPrepareOutcome result = Run(Request(out, true));

    EXPECT_EQ(result.Status, TPrepareStatus::Done);
    EXPECT_TRUE(result.Cleared);
    // Links to files and dangling links are removed without touching their targets. Regular files,
    // hidden ones included, go to the trash. The subfolder, the folder link and the pipe stay.
    EXPECT_EQ(Entries(out), (QStringList{"folderlink", "pipe", "sub"}));
    EXPECT_EQ(ReadBytes(out + QStringLiteral("/sub/keep.txt")), "keep");
    EXPECT_EQ(ReadBytes(elsewhere + QStringLiteral("/target.txt")), "target") << "a link's target survives";
    // TrashFiles is the files folder of the redirected trash.
    EXPECT_EQ(Entries(TrashFiles()), (QStringList{".hidden", "old.txt"})) << "regular files go to the trash";
    EXPECT_TRUE(Messages.Shown.empty());
}

TEST_F(PrepareRun, AFolderHoldingTheChartOrItsPicturesIsNeverCleared)
{
    const QString out = Path(QStringLiteral("out"));
    const QString pics = Path(QStringLiteral("pics"));
    ASSERT_NO_FATAL_FAILURE(WritePicture(pics + QStringLiteral("/p.png")));
    ASSERT_NO_FATAL_FAILURE(WritePicture(out + QStringLiteral("/inside.png")));
    ASSERT_NO_FATAL_FAILURE(WriteBytes(out + QStringLiteral("/family.orc"), "chart"));
    // A link to the output folder, so the second case reaches the same folder by another path.
    ASSERT_TRUE(QFile::link(out, Path(QStringLiteral("outlink"))));
    struct TCase
    {
        const char *Name;
        QString Picture;
        QString ChartFile;
    } cases[] = {
        {"a picture in the folder", out + QStringLiteral("/inside.png"), {}},
        {"a picture through a linked folder", Path(QStringLiteral("outlink/inside.png")), {}},
        {"the chart file", pics + QStringLiteral("/p.png"), out + QStringLiteral("/family.orc")},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        Ed.ClearChart();
        AddPicture(c.Picture);
        // No must stop the run; Yes goes on without clearing. Either way nothing is removed.
        for (int answer : {mrNo, mrYes}) {
            Messages.Shown.clear();
            Messages.Answer = answer;
            TPrepareRequest request = Request(out, true);
            request.ChartFile = c.ChartFile;
            const TPrepareOutcome result = Run(request);
            ASSERT_EQ(Messages.Shown.size(), 1u);
            EXPECT_EQ(Messages.Shown[0].Kind, mkConfirm);
            EXPECT_TRUE(Messages.Shown[0].Message.startsWith(QStringLiteral("Folder ") + out));
            EXPECT_FALSE(result.Cleared);
            EXPECT_EQ(result.Status, answer == mrYes ? TPrepareStatus::Done : TPrepareStatus::NotClearedStopped);
            EXPECT_TRUE(QFileInfo::exists(out + QStringLiteral("/family.orc")));
            EXPECT_TRUE(QFileInfo::exists(out + QStringLiteral("/inside.png")));
            // p.png is copied only in the chart-file case after Yes. In the other cases the
            // picture already lies inside the folder.
            EXPECT_EQ(QFileInfo::exists(out + QStringLiteral("/p.png")), answer == mrYes && c.ChartFile.size());
        }
    }
    // The trash was never even created.
    EXPECT_FALSE(QFileInfo::exists(TrashFiles()));
}

TEST_F(PrepareRun, EmptyRelativeAndRootFoldersAreRefused)
{
    // Spaces are trimmed and one trailing separator is dropped: " /a/b/ " becomes "/a/b", and
    // "/a/b//" keeps one slash.
    EXPECT_EQ(PrepareFolderPath(QStringLiteral(" /a/b/ ")), QStringLiteral("/a/b"));
    EXPECT_EQ(PrepareFolderPath(QStringLiteral("/a/b//")), QStringLiteral("/a/b/")) << "one separator only";
    // Empty, blank, relative and "~" paths are refused, as are root and paths that resolve to
    // root. Each gives one warning before any name is asked.
    for (const char *folder : {"", "   ", "Prepare", "./out", "~/out", "/", "//", "/tmp/..", "/./"}) {
        SCOPED_TRACE(folder);
        Messages.Shown.clear();
        const TPrepareOutcome result = Run(Request(QLatin1String(folder), true, true));
        EXPECT_EQ(result.Status, TPrepareStatus::FolderRefused);
        ASSERT_EQ(Messages.Shown.size(), 1u);
        EXPECT_EQ(Messages.Shown[0].Kind, mkWarning);
        EXPECT_EQ(NameAsked, 0);
    }
}

TEST_F(PrepareRun, AFolderThatCannotBeMadeGivesMessage7)
{
    // A regular file used as the parent makes creating the folder fail.
    ASSERT_NO_FATAL_FAILURE(WriteBytes(Path(QStringLiteral("file")), "x"));
    const QString folder = Path(QStringLiteral("file/out"));
    const TPrepareOutcome result = Run(Request(folder, true));
    EXPECT_EQ(result.Status, TPrepareStatus::FolderNotCreated);
    ASSERT_EQ(Messages.Shown.size(), 1u);
    // The catalogue text with index 7, filled with the folder path.
    EXPECT_EQ(Messages.Shown[0].Message, FillMessage(MsgText[7], folder));
    EXPECT_EQ(Messages.Shown[0].Kind, mkWarning);
}

TEST_F(PrepareRun, MissingIrregularOversizedAndCollidingFilesAreListedAtTheEnd)
{
    const QString pics = Path(QStringLiteral("pics"));
    const QString other = Path(QStringLiteral("other"));
    ASSERT_NO_FATAL_FAILURE(WritePicture(pics + QStringLiteral("/same.png"), 10));
    ASSERT_NO_FATAL_FAILURE(WritePicture(other + QStringLiteral("/same.png"), 250));
    ASSERT_NO_FATAL_FAILURE(WritePicture(pics + QStringLiteral("/good.png")));
    ASSERT_NO_FATAL_FAILURE(WriteBytes(pics + QStringLiteral("/text.png"), "not a picture"));
    ASSERT_NO_FATAL_FAILURE(WriteBytes(pics + QStringLiteral("/huge.bmp"), HugeBmpHeader()));
    ASSERT_TRUE(QDir().mkpath(pics + QStringLiteral("/folder.png")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pics + QStringLiteral("/pipe.png")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(pics + QStringLiteral("/good.png"), pics + QStringLiteral("/alias.png")));
    struct TCase
    {
        // Cases are added in this order, and problems must be reported in the same order.
        QString File;
        std::optional<TPrepareProblemKind> Problem;
    } cases[] = {
        {pics + QStringLiteral("/same.png"), {}},
        {pics + QStringLiteral("/gone.png"), TPrepareProblemKind::Missing},
        {QStringLiteral("C:\\Pictures\\old.jpg"), TPrepareProblemKind::Missing},
        {QStringLiteral("relative.png"), TPrepareProblemKind::Missing},
        {pics + QStringLiteral("/pipe.png"), TPrepareProblemKind::NotRegular},
        {pics + QStringLiteral("/folder.png"), TPrepareProblemKind::NotRegular},
        {pics + QStringLiteral("/text.png"), TPrepareProblemKind::NotPicture},
        {pics + QStringLiteral("/huge.bmp"), TPrepareProblemKind::TooLarge},
        {other + QStringLiteral("/same.png"), TPrepareProblemKind::Collision},
        {pics + QStringLiteral("/./same.png"), {}},  // the same file again: copied once, no collision
        {pics + QStringLiteral("/alias.png"), {}},   // a link to a picture is copied as the picture
    };
    for (const TCase &c : cases)
        AddPicture(c.File);
    // Nothing is aborted, so every file is tried and the run ends as Done.
    const TPrepareOutcome result = Run(Request(Path(QStringLiteral("out")), true));

    EXPECT_EQ(result.Status, TPrepareStatus::Done);
    // same.png is copied once; alias.png is copied under its own name.
    EXPECT_EQ(result.Copied, (QStringList{"same.png", "alias.png"}));
    std::vector<TPrepareProblem> expected;
    for (const TCase &c : cases)
        if (c.Problem)
            expected.push_back({*c.Problem, c.File, {}});
    ASSERT_EQ(result.Problems.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(result.Problems[i].Kind, expected[i].Kind) << i;
        EXPECT_EQ(result.Problems[i].File, expected[i].File) << i;
    }
    // The collision is the last problem, and its detail names the file whose copy already took the
    // name.
    EXPECT_EQ(result.Problems.back().Detail, pics + QStringLiteral("/same.png")) << "names the file that was copied";
    EXPECT_EQ(ReadBytes(Path(QStringLiteral("out/same.png"))), ReadBytes(pics + QStringLiteral("/same.png")));
    // The link's picture is copied as a regular file, not as a link.
    EXPECT_EQ(QFileInfo(Path(QStringLiteral("out/alias.png"))).isSymLink(), false);
    // One message lists them all.
    ASSERT_EQ(Messages.Shown.size(), 1u);
    // A single message lists every problem in the text PrepareProblemText gives it.
    for (const TPrepareProblem &p : result.Problems)
        EXPECT_TRUE(Messages.Shown[0].Info.contains(PrepareProblemText(p))) << p.File.toStdString();
}

TEST_F(PrepareRun, ACopyOntoItselfIsSkippedAndTheChartFileIsNeverReplaced)
{
    const QString pics = Path(QStringLiteral("pics"));
    ASSERT_NO_FATAL_FAILURE(WritePicture(pics + QStringLiteral("/p.png")));
    ASSERT_NO_FATAL_FAILURE(WriteBytes(pics + QStringLiteral("/family.orc"), "the saved chart"));
    const QByteArray picture = ReadBytes(pics + QStringLiteral("/p.png"));
    AddPicture(pics + QStringLiteral("/p.png"));
    // The target is the pictures' own folder, written with a trailing slash.
    TPrepareRequest request = Request(pics + u'/', false, true);
    request.ChartFile = pics + QStringLiteral("/family.orc");
    const TPrepareOutcome result = Run(request);

    // The copy onto itself is skipped, yet the picture still counts as copied and keeps its bytes.
    EXPECT_EQ(result.Copied, QStringList{"p.png"});
    EXPECT_EQ(ReadBytes(pics + QStringLiteral("/p.png")), picture);
    EXPECT_EQ(Entries(pics), (QStringList{"family.orc", "p.png"})) << "no temporary file left behind";
    // The chart copy's target is the chart file itself, so nothing is saved and a ChartItself
    // problem is reported.
    EXPECT_TRUE(SavedCopies.isEmpty());
    EXPECT_EQ(ReadBytes(pics + QStringLiteral("/family.orc")), "the saved chart");
    ASSERT_EQ(result.Problems.size(), 1u);
    EXPECT_EQ(result.Problems[0].Kind, TPrepareProblemKind::ChartItself);
}

TEST_F(PrepareRun, ReplacesAFileOrLinkOfTheSameNameWithoutFollowingIt)
{
    const QString pics = Path(QStringLiteral("pics"));
    const QString out = Path(QStringLiteral("out"));
    ASSERT_NO_FATAL_FAILURE(WritePicture(pics + QStringLiteral("/a.png")));
    ASSERT_NO_FATAL_FAILURE(WritePicture(pics + QStringLiteral("/b.png")));
    ASSERT_NO_FATAL_FAILURE(WriteBytes(out + QStringLiteral("/a.png"), "older"));
    ASSERT_NO_FATAL_FAILURE(WriteBytes(Path(QStringLiteral("victim.txt")), "victim"));
    // b.png in the target is a link to an outside file.
    ASSERT_TRUE(QFile::link(Path(QStringLiteral("victim.txt")), out + QStringLiteral("/b.png")));
    AddPicture(pics + QStringLiteral("/a.png"));
    AddPicture(pics + QStringLiteral("/b.png"));
    const TPrepareOutcome result = Run(Request(out));
    EXPECT_TRUE(result.Problems.empty());
    // An older file of the same name is replaced by the picture.
    EXPECT_EQ(ReadBytes(out + QStringLiteral("/a.png")), ReadBytes(pics + QStringLiteral("/a.png")));
    // The link is replaced by a real file, and the outside file it pointed to keeps its content.
    EXPECT_FALSE(QFileInfo(out + QStringLiteral("/b.png")).isSymLink());
    EXPECT_EQ(ReadBytes(Path(QStringLiteral("victim.txt"))), "victim");
}

TEST_F(PrepareRun, AnAbortStopsTheCopying)
{
    const QString pics = Path(QStringLiteral("pics"));
    for (const char *name : {"a.png", "b.png", "c.png"}) {
        ASSERT_NO_FATAL_FAILURE(WritePicture(pics + u'/' + QLatin1String(name)));
        AddPicture(pics + u'/' + QLatin1String(name));
    }
    // The editor allows one step and refuses the next.
    Ed.StepsBeforeAbort = 1;
    const TPrepareOutcome result = Run(Request(Path(QStringLiteral("out"))));
    EXPECT_EQ(result.Status, TPrepareStatus::Aborted);
    EXPECT_EQ(result.Copied, (QStringList{"a.png", "b.png"}));
}

// Makes one file of a folder impossible to remove while it lives: the superuser (who may remove
// anything) gets the file's immutable flag, anyone else a read-only folder.
class TUnremovable
{
public:
    // Without superuser rights, a read-only folder (0555) keeps its entries from being removed.
    // The superuser instead sets the file's immutable flag. If neither works, Done stays false.
    TUnremovable(const QString &folder, const QString &file) : Folder(QFile::encodeName(folder)), File(QFile::encodeName(file))
    {
        if (::geteuid() != 0) {
            Done = ::chmod(Folder.constData(), 0555) == 0;
            return;
        }
        const int fd = ::open(File.constData(), O_RDONLY | O_CLOEXEC);
        int flags = 0;
        if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags |= FS_IMMUTABLE_FL;
            // Immutable tells the destructor which of the two locks to undo.
            Done = Immutable = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        if (fd >= 0)
            ::close(fd);
    }
    // Undoes whichever lock was set, so the temporary tree can be removed afterwards.
    ~TUnremovable()
    {
        if (!Done)
            return;
        if (!Immutable) {
            ::chmod(Folder.constData(), 0755);
            return;
        }
        const int fd = ::open(File.constData(), O_RDONLY | O_CLOEXEC);
        int flags = 0;
        if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags &= ~FS_IMMUTABLE_FL;
            ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
        }
        if (fd >= 0)
            ::close(fd);
    }
    // Public so a test can skip on file systems that offer neither lock.
    bool Done = false;

private:
    QByteArray Folder, File;
    bool Immutable = false;
};

TEST_F(PrepareRun, AFileThatCannotBeClearedAsksMessage8)
{
    const QString out = Path(QStringLiteral("out"));
    ASSERT_NO_FATAL_FAILURE(WriteBytes(out + QStringLiteral("/locked.txt"), "x"));
    TUnremovable locked(out, out + QStringLiteral("/locked.txt"));
    if (!locked.Done)
        GTEST_SKIP() << "this file system cannot keep a file from being removed";
    // The same locked file is met in both runs: No stops the run, Yes ends it as Done, and the
    // file stays either way.
    for (int answer : {mrNo, mrYes}) {
        SCOPED_TRACE(answer);
        Messages.Shown.clear();
        Messages.Answer = answer;
        const TPrepareOutcome result = Run(Request(out, true));
        ASSERT_FALSE(Messages.Shown.empty());
        // The catalogue text with index 8, filled with the folder, asked with Yes and No.
        EXPECT_EQ(Messages.Shown[0].Message, FillMessage(MsgText[8], out));
        EXPECT_EQ(Messages.Shown[0].Kind, mkConfirm);
        EXPECT_EQ(Messages.Shown[0].Buttons, mbYes | mbNo);
        EXPECT_EQ(result.Status, answer == mrYes ? TPrepareStatus::Done : TPrepareStatus::ClearStopped);
        EXPECT_TRUE(QFileInfo::exists(out + QStringLiteral("/locked.txt")));
    }
}

TEST(PrepareForm, ShowsTheSettingsAndKeepsTheChoicesOnOK)
{
    TSettings settings;
    settings.PrepDir = QStringLiteral("/data/send");
    settings.PrepCopy = true;
    settings.PrepClear = false;
    TPrepareForm form;
    TMessageCapture messages;
    // With 0 pictures the "not needed" label shows; with 3 it is hidden.
    for (int count : {0, 3}) {
        QTimer::singleShot(0, &form, [&] {
            EXPECT_EQ(form.ImageCountEdit->text(), QString::number(count));
            EXPECT_TRUE(form.ImageCountEdit->isReadOnly());
            EXPECT_EQ(form.NotNeededLabel->isVisible(), count == 0);
            EXPECT_EQ(form.DirEdit->text(), QStringLiteral("/data/send"));
            EXPECT_TRUE(form.CopyChartCB->isChecked());
            EXPECT_FALSE(form.ClearCB->isChecked());
            // A relative folder is refused and the dialog stays open.
            form.DirEdit->setText(QStringLiteral("relative"));
            form.OKBtnClick();
            EXPECT_TRUE(form.isVisible()) << "a refused folder keeps the dialog open";
            form.DirEdit->setText(QStringLiteral("/data/other/"));
            form.CopyChartCB->setChecked(false);
            form.OKBtnClick();
        });
        // OK with an accepted folder closes the dialog with true. The folder is stored as typed,
        // trailing slash included, and so is the copy choice.
        ASSERT_TRUE(form.Execute(settings, count));
        EXPECT_EQ(settings.PrepDir, QStringLiteral("/data/other/"));
        EXPECT_FALSE(settings.PrepCopy);
        // Restored because the first run's OK changed them.
        settings.PrepDir = QStringLiteral("/data/send");
        settings.PrepCopy = true;
    }
    // One warning per run, from the refused relative folder.
    EXPECT_EQ(messages.Shown.size(), 2u);
}

} // namespace
