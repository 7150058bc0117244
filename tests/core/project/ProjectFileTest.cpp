#include "core/project/ProjectFile.h"

#include "core/project/ProjectOperations.h"
#include "core/project/Units.h"
#include "core/run/ModelCatalogue.h"
#include "core/startup/ApplyDistributor.h"
#include "core/startup/EditionSettings.h"
#include "core/startup/ProjectCommands.h"

#include <QFileInfo>

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace tarnsize;

namespace {

const QString kCrLf = "\r\n";

// The value the file can hold: 7 significant digits.
float sevenDigits(double v) { return QString::number(v, 'g', 7).toFloat(); }

// A US project of the described size: 18 PSD rows, 3 sanding rows, 4 storage points, 12 models.
Project fullProject() {
    Project p;
    p.RainfallFilePath = "/opt/tarnsize/Rainfall/WA0042.ndc";
    p.OutputFilePath = "/home/eng/out.txt";
    p.Distributor = "Brennex";
    p.Units = "US";
    p.PreviousUnits = "US";
    p.Region = "Canada";
    ApplyRegion(p);
    p.ProjectName = "Harbour Lot";
    p.ProjectNumber = "P-17";
    p.ProjectLocation = "Seattle, WA";
    p.DesignerCompany = "Civil & Co";
    p.DesignerContact = "A. Engineer";
    p.ProjectDate = "12/12/2026";
    p.DesignNotes = "Two inlets; check outfall";
    p.AnnualResults = 1;
    p.OptionalObjectiveType = kObjectiveRunoffVolume;
    p.OptionalObjectiveValue = 90.0f;
    p.TargetTss = 80.0f;
    p.StationLocation = "Seattle Tacoma Intl Ap";
    p.StationState = "Washington";
    p.StationCode = "WA";
    p.StationId = "7473";
    p.RainfallFileName = "WA7473.NDC";
    p.Latitude = "47.44";
    p.Longitude = "-122.31";
    p.Elevation = 370.0f;
    p.ElevationText = "370";
    p.StationStateFilter = "WASHINGTON";
    p.StationRow = 5;
    p.TotalArea = 2.75f;
    p.Imperviousness = 85.5f;
    p.ImperviousFraction = 0.855f;
    p.MaxConveyedFlow = 3.53f;
    p.Width = 692.3f;
    p.PsdName = "User defined";
    p.PsdIndex = 6; // not offered by any list, so the rows read stay
    p.PsdCount = 18;
    p.SandPsdCount = 3;
    p.ParticleCount = 21;
    for (int i = 0; i < 21; ++i) {
        p.ParticleSize[i] = 10.0f * (i + 1) + 0.5f;
        p.ParticlePercent[i] = sevenDigits(100.0 / 21.0);
        p.SpecificGravity[i] = i < 18 ? 2.65f : 2.5f;
        p.SettlingVelocity[i] = sevenDigits(0.000055 * (i + 1));
    }
    for (int s = 0; s < 3; ++s) {
        p.SandSize[s] = p.ParticleSize[18 + s];
        p.SandPercent[s] = p.ParticlePercent[18 + s];
        p.SandGravity[s] = p.SpecificGravity[18 + s];
    }
    p.LoadingMethod = 2;
    p.LoadingOption = 2;
    p.Flocculation = 0;
    p.StoragePointCount = 4;
    p.Storage = {0.0f, 0.5f, 1.25f, 2.0f};
    p.Discharge = {0.0f, 1.5f, 4.0f, 9.75f};
    p.ImpDepressionStorage = 0.03f;
    p.PervDepressionStorage = 0.25f;
    p.Slope = 1.5f;
    p.MaxInfiltration = 3.0f;
    p.MinInfiltration = 0.3f;
    p.DecayRate = 0.00115f;
    p.RegenerationRate = 0.02f;
    p.Evaporation = 0.12f;
    p.AvailabilityA = 0.06f;
    p.AvailabilityB = 0.05f;
    p.AvailabilityC = 1.2f;
    p.AvailabilitySize = 450.0f;
    p.BuildupEmc = 110.0f;
    p.BuildupPower = 0.45f;
    p.WashoffExponent = 0.25f;
    p.SandLoad = 0.3f;
    p.DiverterMaxFlow = 12.5f;
    p.SandStartMonth = 11;
    p.SandEndMonth = 3;
    p.MaintenanceMonths = 6;
    p.PervManningN = 0.3f;
    p.ImpManningN = 0.012f;
    p.Emc = 140.0f;
    p.PowerWashoffFactor = 0.09f;
    p.PowerWashoffExponent = 1.2f;
    p.StartYear = 1948;
    p.EndYear = 2013;
    p.DryWeatherFlow = 0.01f;
    p.FrozenStartMonth = 12;
    p.FrozenEndMonth = 2;
    p.PowerWinterStartMonth = 11;
    p.PowerWinterEndMonth = 4;
    for (int i = 0; i < 12; ++i) {
        p.ModelRemoval[i] = 50.0f + 3.0f * i;
        p.RunoffTreated[i] = 80.0f + i;
    }
    p.ResultsAvailable = true;
    return p;
}

// A project open in the program before the file is read: metric, another distributor and region.
Project openMetricProject() {
    Project p;
    p.Units = "Metric";
    p.PreviousUnits = "Metric";
    p.Region = "Australia";
    ApplyRegion(p);
    NewProject(p, "Metric", QDate(2026, 1, 1));
    p.TotalArea = 4.0f;
    p.ProjectName = "Open project";
    return p;
}

QStringList fileLines(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    QString text = QString::fromLatin1(f.readAll());
    EXPECT_TRUE(text.endsWith(kCrLf));
    text.chop(2);
    return text.split(kCrLf);
}

void writeLines(const QString& path, const QStringList& lines) {
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write((lines.join(kCrLf) + kCrLf).toUtf8());
}

} // namespace

TEST(ProjectSaveName, ReplacesTheLastExtensionOfTheFileNameByBzp) {
    struct Case {
        QString chosen, expected;
    };
    const Case cases[] = {{"site.v2.bzp", "site.v2.bzp"},
                          {"site", "site.bzp"},
                          {"site.txt", "site.bzp"},
                          {"/home/a.b/site", "/home/a.b/site.bzp"},
                          {"/home/a.b/site.txt", "/home/a.b/site.bzp"},
                          {"site.", "site.bzp"}};
    for (const Case& c : cases) EXPECT_EQ(ProjectSaveName(c.chosen), c.expected) << c.chosen.toStdString();
}

TEST(ProjectFile, WritesTheLayoutAndReadsEveryFieldBack) {
    QTemporaryDir dir;
    const QString path = dir.filePath("harbour.bzp");
    const Project saved = fullProject();
    ASSERT_FALSE(WriteProjectFile(saved, path));

    const QStringList lines = fileLines(path);
    ASSERT_EQ(lines.size(), 187); // 35 + 4 x 21 + 3 + 2 x 4 + 8 + 1 + 7 + 1 + 1 + 3 + 5 + 2 + 1 + 4 + 2 x 12
    struct Line {
        int number;
        QString text;
    };
    const Line expectedLines[] = {
        {3, "Brennex"}, {4, "CD"},          {5, "US"},     {6, "Canada"}, {14, "1"},       {15, "Runoff Volume %"},
        {16, "90"},     {19, "WASHINGTON"}, {27, "5"},     {29, "85.5"},  {30, "3.53"},    {33, "6"},
        {34, "21"},     {35, "18"},         {36, "2.65"},  {37, "10.5"},  {39, "5.5E-05"}, {120, "2"},
        {121, "0"},     {122, "4"},         {125, "0.5"},  {130, "9.75"}, {131, "0.03"},   {139, "2"},
        {140, "0.06"},  {147, "0.3"},       {148, "12.5"}, {151, "6"},    {152, "0.3"},    {153, "0.012"},
        {157, "1948"},  {159, "0.01"},      {160, "12"},   {163, "4"},    {186, "91"},     {187, "83"}};
    for (const Line& l : expectedLines) EXPECT_EQ(lines[l.number - 1], l.text) << "line " << l.number;

    Project p = openMetricProject();
    ASSERT_FALSE(OpenProjectFile(p, path));

    // Saved in US units and opened in a metric program: the saved values, unconverted.
    EXPECT_EQ(p.Units, "US");
    EXPECT_EQ(p.PreviousUnits, "US");
#define SAME(field) EXPECT_EQ(p.field, saved.field) << #field
    SAME(RainfallFilePath);
    SAME(OutputFilePath);
    SAME(Distributor);
    SAME(Edition);
    SAME(Region);
    SAME(ProjectName);
    SAME(ProjectNumber);
    SAME(ProjectLocation);
    SAME(DesignerCompany);
    SAME(DesignerContact);
    SAME(ProjectDate);
    SAME(DesignNotes);
    SAME(AnnualResults);
    SAME(OptionalObjectiveType);
    SAME(OptionalObjectiveValue);
    SAME(TargetTss);
    SAME(StationLocation);
    SAME(StationCode);
    SAME(StationId);
    SAME(RainfallFileName);
    SAME(Latitude);
    SAME(Longitude);
    SAME(Elevation);
    SAME(ElevationText);
    SAME(StationStateFilter);
    SAME(StationRow);
    SAME(TotalArea);
    SAME(Imperviousness);
    SAME(ImperviousFraction);
    SAME(MaxConveyedFlow);
    SAME(Width);
    SAME(PsdName);
    SAME(PsdIndex);
    SAME(ParticleCount);
    SAME(PsdCount);
    SAME(SandPsdCount);
    SAME(ParticleSize);
    SAME(ParticlePercent);
    SAME(SpecificGravity);
    SAME(SettlingVelocity);
    SAME(SandSize);
    SAME(SandPercent);
    SAME(SandGravity);
    SAME(LoadingMethod);
    SAME(LoadingOption);
    SAME(Flocculation);
    SAME(StoragePointCount);
    SAME(Storage);
    SAME(Discharge);
    SAME(ImpDepressionStorage);
    SAME(PervDepressionStorage);
    SAME(Slope);
    SAME(MaxInfiltration);
    SAME(MinInfiltration);
    SAME(DecayRate);
    SAME(RegenerationRate);
    SAME(Evaporation);
    SAME(AvailabilityA);
    SAME(AvailabilityB);
    SAME(AvailabilityC);
    SAME(AvailabilitySize);
    SAME(BuildupEmc);
    SAME(BuildupPower);
    SAME(WashoffExponent);
    SAME(SandLoad);
    SAME(DiverterMaxFlow);
    SAME(SandStartMonth);
    SAME(SandEndMonth);
    SAME(MaintenanceMonths);
    SAME(PervManningN);
    SAME(ImpManningN);
    SAME(Emc);
    SAME(PowerWashoffFactor);
    SAME(PowerWashoffExponent);
    SAME(StartYear);
    SAME(EndYear);
    SAME(DryWeatherFlow);
    SAME(FrozenStartMonth);
    SAME(FrozenEndMonth);
    SAME(PowerWinterStartMonth);
    SAME(PowerWinterEndMonth);
    SAME(BrandName);
    SAME(ModelCount);
    SAME(ModelNames);
#undef SAME
    EXPECT_EQ(p.StationState, "WASHINGTON");
    EXPECT_EQ(p.StationKey, "WA7473");
    EXPECT_FLOAT_EQ(p.ImperviousArea, 2.75f * 0.855f);
    // Results are not restored.
    EXPECT_FALSE(p.ResultsAvailable);
    EXPECT_EQ(p.ModelRemoval[0], 0.0f);
}

TEST(ProjectFile, TextWithLineBreaksStaysOnItsLineAndEncodingIsWindows1252) {
    QTemporaryDir dir;
    const QString path = dir.filePath("notes.bzp");
    Project saved = fullProject();
    saved.DesignNotes = "first\r\nsecond\nthird";
    saved.ProjectName = QString::fromUtf8("Café €5 → x");
    ASSERT_FALSE(WriteProjectFile(saved, path));

    QFile f(path);
    f.open(QIODevice::ReadOnly);
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.contains(QByteArray("Caf\xE9 \x80"
                                          "5 ? x\r\n"))); // Windows-1252; the arrow has no code
    EXPECT_EQ(bytes.count("\r\n"), 187);
    EXPECT_EQ(bytes.count('\n'), 187);

    Project p = openMetricProject();
    ASSERT_FALSE(OpenProjectFile(p, path));
    EXPECT_EQ(p.DesignNotes, "first second third");
    EXPECT_EQ(p.ProjectName, QString::fromUtf8("Café €5 ? x"));
    EXPECT_EQ(p.TargetTss, 80.0f);

    // A file saved as UTF-8 by another editor reads as UTF-8.
    QStringList lines = fileLines(path);
    lines[6] = QString::fromUtf8("Straße €");
    writeLines(path, lines);
    ASSERT_FALSE(OpenProjectFile(p, path));
    EXPECT_EQ(p.ProjectName, QString::fromUtf8("Straße €"));
}

TEST(ProjectFile, RefusesAnotherEditionAndKeepsTheOpenProject) {
    QTemporaryDir dir;
    const QString path = dir.filePath("tm.bzp");
    ASSERT_FALSE(WriteProjectFile(fullProject(), path));
    QStringList lines = fileLines(path);
    lines[3] = "TM";
    writeLines(path, lines);

    Project p = openMetricProject();
    const Project before = p;
    bool distributorApplied = false;
    ProjectFileHooks hooks;
    hooks.applyDistributor = [&](Project&) { distributorApplied = true; };
    const std::optional<Message> warning = OpenProjectFile(p, path, hooks);
    ASSERT_TRUE(warning);
    EXPECT_EQ(warning->text,
              "Can't read project file:\r\n\r\n" + path +
                  "\r\n\r\nLine 4 (Edition): \"TM\" is not the edition of this program (\"CD\"): the file "
                  "was written by another edition, or is no project file.");
    EXPECT_TRUE(warning->title.isEmpty());
    EXPECT_EQ(warning->icon, MessageIcon::Warning);
    EXPECT_EQ(p, before);
    EXPECT_FALSE(distributorApplied);

    EditionSettings edition;
    edition.Apply("Dostra", dir.path());
    const EditionSettings editionBefore = edition;
    lines[3] = "CD";
    lines[2] = "Quarnell";
    lines[27] = ""; // TotalArea blank: the whole file is refused
    writeLines(path, lines);
    ASSERT_TRUE(OpenProjectFile(p, path, edition));
    EXPECT_EQ(p, before);
    EXPECT_EQ(edition.Distributor, editionBefore.Distributor);
    EXPECT_EQ(edition.BrandName, editionBefore.BrandName);
    EXPECT_EQ(edition.ShowOilLine, editionBefore.ShowOilLine);
}

TEST(ProjectFile, ReportsTheLineAndFieldOfAShortOrMalformedFileAndKeepsTheOpenProject) {
    QTemporaryDir dir;
    const QString good = dir.filePath("good.bzp");
    ASSERT_FALSE(WriteProjectFile(fullProject(), good));
    const QStringList lines = fileLines(good);

    struct Case {
        const char* what;
        int keepLines;
        int line;
        QString replacement;
        QString expectedTail;
    };
    const Case cases[] = {
        {"cut after 100 lines", 100, 0, "", "Line 101 (ParticleSize(17)): the file ends before this line."},
        {"cut before the edition", 2, 0, "", "Line 3 (Distributor): the file ends before this line."},
        {"cut before the last value read", 162, 0, "",
         "Line 163 (PowerWinterEndMonth): the file ends before this line."},
        {"area not a number", 187, 28, "two acres", "Line 28 (TotalArea): \"two acres\" is not a number."},
        {"objective not in the list", 187, 15, "Peak Flow",
         "Line 15 (OptionalObjectiveType): \"Peak Flow\" is not an objective of the list."},
        {"too many particles", 187, 34, "31", "Line 34 (ParticleCount): 31 is outside 0 to 30."},
        {"more PSD rows than particles", 187, 35, "22", "Line 35 (PsdCount): 22 is outside 0 to 21."},
        {"blank integer", 187, 27, "", "Line 27 (StationRow): \"\" is not a whole number."},
        {"storage not a number", 187, 127, "1,25", "Line 127 (Storage(3)): \"1,25\" is not a number."},
        {"unknown units", 187, 5, "Imperial", "Line 5 (Units): \"Imperial\" is neither Metric nor US."},
        // Values outside the range the program can run.
        {"imperviousness 150", 187, 29, "150", "Line 29 (Imperviousness): 150 % is outside 0 to 100 %."},
        {"imperviousness -10", 187, 29, "-10", "Line 29 (Imperviousness): -10 % is outside 0 to 100 %."},
        {"negative area", 187, 28, "-2", "Line 28 (TotalArea): -2 ac is outside 0.002470966 to 2470.966 ac."},
        {"area of a paving stone", 187, 28, "1e-9",
         "Line 28 (TotalArea): 1e-9 ac is outside 0.002470966 to 2470.966 ac."},
        {"target of 500 %", 187, 17, "500", "Line 17 (TargetTss): 500 is outside 0 to 100."},
        {"runoff target of 101 %", 187, 16, "101", "Line 16 (OptionalObjectiveValue): 101 is outside 0 to 100."},
        {"negative evaporation", 187, 138, "-0.1",
         "Line 138 (Evaporation): -0.1 in/day is outside 0 to 0.984252 in/day."},
        {"month 13", 187, 160, "13", "Line 160 (FrozenStartMonth): 13 is outside 0 to 12."},
        {"years in the wrong order", 187, 158, "1900", "Line 158 (EndYear): 1900 is before StartYear 1948."},
        {"infinite dry weather flow", 187, 159, "inf", "Line 159 (DryWeatherFlow): \"inf\" is not a number."},
        // Site values beyond their physical bounds: the water balance of such a run does not close.
        {"Manning's n 0", 187, 153, "0", "Line 153 (ImpManningN): 0 is outside 0.005 to 1."},
        {"Manning's n 1e-10", 187, 153, "1e-10", "Line 153 (ImpManningN): 1e-10 is outside 0.005 to 1."},
        {"Manning's n 1e-45", 187, 152, "1e-45", "Line 152 (PervManningN): 1e-45 is outside 0.005 to 1."},
        {"width 1e9", 187, 31, "1e9", "Line 31 (Width): 1e9 ft is outside 0 to 65616.8 ft."},
        {"slope 1e38", 187, 133, "1e38", "Line 133 (Slope): 1e38 % is outside 0.01 to 100 %."},
        {"slope 0", 187, 133, "0", "Line 133 (Slope): 0 % is outside 0.01 to 100 %."},
        {"no infiltration decay", 187, 136, "0", "Line 136 (DecayRate): 0 1/s is outside 1e-05 to 0.01 1/s."},
        {"final infiltration above the initial", 187, 135, "5",
         "Line 135 (MinInfiltration): 5 in/h is above MaxInfiltration 3 in/h."},
        {"no flow to the separator", 187, 148, "0", "Line 148 (DiverterMaxFlow): 0 is not above 0."},
        {"region of another planet", 187, 6, "Mars",
         "Line 6 (Region): \"Mars\" is not a region (United States, Canada, Europe, Australia, Asia)."},
        {"year of no record", 187, 157, "-2147483648",
         "Line 157 (StartYear): -2147483648 is no year of a rainfall record (0, or 1000 to 9999)."},
        {"name of 10000 characters", 187, 7, QString(10000, 'x'),
         "Line 7 (ProjectName): 10000 characters, more than the 255 a project keeps."},
        {"notes of 301 characters", 187, 13, QString(301, 'n'),
         "Line 13 (DesignNotes): 301 characters, more than the 300 a project keeps."},
    };
    for (const Case& c : cases) {
        QStringList changed = lines.mid(0, c.keepLines);
        if (c.line > 0) changed[c.line - 1] = c.replacement;
        const QString path = dir.filePath("bad.bzp");
        writeLines(path, changed);

        Project p = openMetricProject();
        const Project before = p;
        const std::optional<Message> warning = OpenProjectFile(p, path);
        ASSERT_TRUE(warning) << c.what;
        EXPECT_EQ(warning->text, "Can't read project file:\r\n\r\n" + path + "\r\n\r\n" + c.expectedTail) << c.what;
        EXPECT_EQ(p, before) << c.what;
    }
}

// A path that is no project file gives its reason, and nothing waits on a pipe or reads a device.
TEST(ProjectFile, NamesWhyAPathIsNoProjectFile) {
    QTemporaryDir dir;
    const QString fifo = dir.filePath("pipe.bzp");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString zero = dir.filePath("zero.bzp");
    ASSERT_TRUE(QFile::link("/dev/zero", zero));
    const QString binary = dir.filePath("binary.bzp");
    {
        QFile file(binary);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("\xFF\xFE/\0o\0p\0t\0", 10)); // UTF-16 text, as some editors save
    }
    const struct {
        QString path;
        QString reason;
    } cases[] = {
        {dir.path(), "It is a folder, not a file."},
        {fifo, "It is a named pipe (FIFO), not a file."},
        {zero, "It is a device, not a file."},
        {dir.filePath("none.bzp"), "It does not exist."},
        {binary, "It is not a project file: it holds binary data or UTF-16 text, where a project file is UTF-8 or "
                 "Windows-1252 text."},
    };
    for (const auto& c : cases) {
        Project p = openMetricProject();
        const Project before = p;
        const std::optional<Message> warning = OpenProjectFile(p, c.path);
        ASSERT_TRUE(warning) << c.path.toStdString();
        EXPECT_EQ(warning->text, "Can't read project file:\r\n\r\n" + c.path + "\r\n\r\n" + c.reason);
        EXPECT_EQ(p, before);
    }
}

TEST(ProjectFile, AcceptsExponentsIntegerTextsAndMissingResultLines) {
    QTemporaryDir dir;
    const QString path = dir.filePath("exp.bzp");
    ASSERT_FALSE(WriteProjectFile(fullProject(), path));
    QStringList lines = fileLines(path).mid(0, 163); // the result lines are never read
    lines[27] = "2.75E+00";                          // TotalArea
    lines[26] = "4.6";                               // StationRow, rounded
    lines[15] = "";                                  // a blank objective value gives 0
    writeLines(path, lines);
    Project p = openMetricProject();
    ASSERT_FALSE(OpenProjectFile(p, path));
    EXPECT_EQ(p.TotalArea, 2.75f);
    EXPECT_EQ(p.StationRow, 5);
    EXPECT_EQ(p.OptionalObjectiveValue, 0.0f);
}

TEST(ProjectFile, ReadsUnitAndRegionWordsInAnyCase) {
    QTemporaryDir dir;
    const QString path = dir.filePath("case.bzp");
    ASSERT_FALSE(WriteProjectFile(fullProject(), path));
    QStringList lines = fileLines(path);
    lines[4] = "us";     // Units
    lines[5] = "CANADA"; // Region
    writeLines(path, lines);
    Project p = openMetricProject();
    ASSERT_FALSE(OpenProjectFile(p, path));
    EXPECT_EQ(p.Units, "US");
    EXPECT_EQ(p.Region, "Canada");
}

TEST(ProjectFile, ReportsAFileThatCannotBeSavedOrOpened) {
    QTemporaryDir dir;
    const std::optional<Message> missingFolder = WriteProjectFile(fullProject(), dir.filePath("no/such/x.bzp"));
    ASSERT_TRUE(missingFolder);
    EXPECT_TRUE(missingFolder->text.startsWith("Can't save project file:\r\n\r\n" + dir.filePath("no/such/x.bzp")));
    EXPECT_EQ(missingFolder->icon, MessageIcon::Warning);

    Project p;
    const Project before = p;
    const std::optional<Message> unreadable = OpenProjectFile(p, dir.filePath("none.bzp"));
    EXPECT_EQ(p, before);
    ASSERT_TRUE(unreadable);
    EXPECT_TRUE(unreadable->text.startsWith("Can't read project file:\r\n\r\n" + dir.filePath("none.bzp")));
}

// A disk that takes no more bytes (a file size limit here, as a full disk refuses them alike): the save
// fails with the system's reason and leaves no file, where it reported a written, empty file.
TEST(ProjectFile, ASaveThatCannotWriteEveryByteFailsWithTheReasonAndLeavesNoFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("cut.bzp");
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    const auto handler = std::signal(SIGXFSZ, SIG_IGN); // the write fails instead of ending the process
    rlimit small = before;
    small.rlim_cur = 100; // bytes
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const std::optional<Message> failure = WriteProjectFile(fullProject(), path);
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, handler);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->text, "Can't save project file:\r\n\r\n" + path + "\r\n\r\nFile too large");
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST(ProjectFile, ListedDistributionIsReloadedFromTheLibraryInTheFileUnits) {
    QTemporaryDir dir;
    const QString path = dir.filePath("coarse.bzp");
    Project saved = fullProject();
    saved.Units = saved.PreviousUnits = "Metric";
    saved.PsdIndex = 5; // "Coarse (sand)", offered by the general list
    ASSERT_FALSE(WriteProjectFile(saved, path));
    Project p = openMetricProject();
    ASSERT_FALSE(OpenProjectFile(p, path));
    EXPECT_EQ(p.PsdName, "Coarse (sand)");
    EXPECT_EQ(p.PsdCount, 3);
    EXPECT_EQ(p.ParticleCount, 3);
    EXPECT_EQ(p.SandPsdCount, 3);
    EXPECT_FLOAT_EQ(p.SettlingVelocity[0], 0.0476f * 0.0283f);
}

TEST(ProjectFile, QuarnellFileSwitchesTheDistributorBeforeItsOwnUnitsAndRegionApply) {
    QTemporaryDir dir;
    const QString path = dir.filePath("quarnell.bzp");
    Project saved = fullProject();
    saved.Distributor = "Quarnell";
    saved.Units = saved.PreviousUnits = "Metric";
    saved.Region = "Canada";
    ASSERT_FALSE(WriteProjectFile(saved, path));

    // The program's own distributor switch, watched between the two steps.
    EditionSettings edition;
    edition.Apply("Dostra", dir.path());
    QStringList steps;
    ProjectFileHooks hooks;
    hooks.applyDistributor = [&](Project& p) {
        ApplyDistributor(p, edition);
        steps << p.Units + " " + p.Region + " " + p.BrandName + " " + QFileInfo(edition.HelpFile).fileName();
    };
    hooks.regionApplied = [&](const Project& p) {
        edition.ChooseHelpFile(p.Region, p.InstallFolder);
        steps << p.Units + " " + p.Region + " " + p.BrandName + " " + QFileInfo(edition.HelpFile).fileName();
    };

    Project p = openMetricProject();
    p.InstallFolder = dir.path();
    p.DesignTableFilePath = dir.path() + "/ON0001.tbl"; // the station of the project open before
    ASSERT_FALSE(OpenProjectFile(p, path, hooks));
    EXPECT_EQ(p.DesignTableFilePath, dir.path() + "/WA7473.tbl");
    EXPECT_EQ(steps,
              QStringList({"US United States Brennex quarnellcd.html", "Metric Canada Brennex quarnellcd.html"}));
    EXPECT_EQ(p.Units, "Metric");
    EXPECT_EQ(p.Region, "Canada");
    EXPECT_EQ(p.ModelNames[0], "BRX 300");
    EXPECT_EQ(p.SecondRangeStart, 5);
    EXPECT_EQ(edition.Distributor, "Quarnell");
    EXPECT_EQ(p.TotalArea, saved.TotalArea); // the file's own values, not converted by the switches
    EXPECT_EQ(p.MaxConveyedFlow, saved.MaxConveyedFlow);
    EXPECT_EQ(p.Storage, saved.Storage);
}

TEST(ProjectFile, OpeningWithTheEditionSettingsChoosesBrandAndHelpFileForTheFileRegion) {
    struct Case {
        QString distributor, units, region, brand, helpFile;
        bool oilLine;
    };
    const Case cases[] = {
        {"Brennex", "Metric", "Europe", "Zumbrit", "zumbritcd.html", true},
        {"Brennex", "US", "Asia", "Kavelint", "kavelintcd.html", true},
        {"Pellory", "Metric", "Canada", "Brennex", "PelloryCD.html", true},
        {"Dostra", "Metric", "Australia", "Kavelint", "DostraCD.html", false},
        // no settings of its own, but the help rule names it: the project's distributor chooses the file
        {"Ordwin", "US", "United States", "Brennex", "OrlacqCD.html", false},
        {"Ordwin", "Metric", "Europe", "Zumbrit", "zumbritcd.html", false},
        {"Someone", "US", "United States", "Brennex", "DostraCD.html", false}, // no rule: the file stays
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        const QString path = dir.filePath("p.bzp");
        Project saved = fullProject();
        saved.Distributor = c.distributor;
        saved.Units = saved.PreviousUnits = c.units;
        saved.Region = c.region;
        ASSERT_FALSE(WriteProjectFile(saved, path));

        EditionSettings edition;
        edition.Apply("Dostra", dir.path());
        edition.ChooseHelpFile("Australia", dir.path());
        Project p = openMetricProject();
        p.InstallFolder = dir.path();
        ASSERT_FALSE(OpenProjectFile(p, path, edition)) << c.distributor.toStdString();
        EXPECT_EQ(p.Distributor, c.distributor);
        EXPECT_EQ(p.Units, c.units);
        EXPECT_EQ(p.BrandName, c.brand) << c.distributor.toStdString();
        EXPECT_EQ(edition.HelpFile, dir.path() + "/" + c.helpFile) << c.distributor.toStdString();
        EXPECT_EQ(edition.ShowOilLine, c.oilLine) << c.distributor.toStdString();
    }
}
