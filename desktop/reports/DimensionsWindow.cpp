#include "desktop/reports/DimensionsWindow.h"

#include "core/project/Project.h"
#include "core/startup/EditionSettings.h"
#include "core/startup/StartupSession.h"
#include "desktop/common/ScreenFit.h"
#include "desktop/common/Twips.h"
#include "desktop/wizard/WizardHost.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace tarnsize {

namespace {

constexpr double kTwipsPerInch = 1440.0;

// The printer could not take the table (none is set up, or it refused the job).
Message DimensionsNotPrinted() {
    return Message{QStringLiteral("Print"),
                   QStringLiteral("The dimensions table could not be printed: no printer is available. Set up a "
                                  "printer, or use Print and choose to print to a PDF file."),
                   MessageIcon::Warning};
}

DimensionEdition EditionOf(WizardHost& host) {
    const EditionSettings& settings = host.session().edition();
    const Project& project = host.project();
    DimensionEdition edition;
    edition.distributor = settings.Distributor.isEmpty() ? project.Distributor : settings.Distributor;
    edition.brandName = project.BrandName.isEmpty() ? settings.BrandName : project.BrandName;
    edition.region = project.Region;
    edition.units = project.Units;
    edition.showOilLine = settings.ShowOilLine;
    for (int i = 0; i < std::clamp(project.ModelCount, 0, kMaxMainModels); ++i)
        edition.modelNames.append(project.ModelNames[i]);
    for (const QString& name : project.OilModelNames) edition.oilModelNames.append(name);
    return edition;
}

} // namespace

DimensionsWindow::DimensionsWindow(WizardHost& host, QWidget* parent) : QDialog(parent), host_(host) {
    setObjectName(QStringLiteral("Dimfrm"));
    setModal(true);
    edition_ = EditionOf(host);
    Message problem;
    if (std::optional<DimensionTable> loaded =
            LoadDimensionTable(host.session().database().connection(), edition_, &problem)) {
        table_ = *loaded;
    } else {
        table_.caption = edition_.brandName + QStringLiteral(" Dimensions");
        table_.headings = DimensionHeadings(edition_.units, edition_.distributor, edition_.brandName);
        table_.notes = DimensionNotes(edition_.distributor);
        table_.showsDrawings = edition_.distributor != QLatin1String("Dostra");
        host.messages().show(problem);
    }
    setWindowTitle(table_.caption);

    auto* layout = new QVBoxLayout(this);
    auto* toolbar = new QToolBar(this);
    toolbar->setObjectName(QStringLiteral("ToolbarDim"));
    toolbar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    QAction* printAction =
        toolbar->addAction(QIcon::fromTheme(QStringLiteral("document-print")), QStringLiteral("Print"));
    printAction->setObjectName(QStringLiteral("Print"));
    printAction->setToolTip(QStringLiteral("Print Brennex Dimensions"));
    connect(printAction, &QAction::triggered, this, [this] { printOnce(); });
    layout->addWidget(toolbar);

    // The table, the notes and the link scroll where the screen is smaller than they are; the
    // toolbar stays above them and the buttons below.
    auto* body = new QWidget;
    auto* bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    scroll_ = ScrollingBody(body);
    layout->addWidget(scroll_, 1);

    auto* frame = new QGroupBox(QStringLiteral("Dimensions"), this);
    auto* frameLayout = new QVBoxLayout(frame);
    grid_ = new QTableWidget(static_cast<int>(table_.rows.size()), DimensionTable::kColumnCount, frame);
    grid_->setObjectName(QStringLiteral("Dimgrid"));
    grid_->setHorizontalHeaderLabels(table_.headings);
    grid_->verticalHeader()->hide();
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    for (qsizetype r = 0; r < table_.rows.size(); ++r) {
        for (int c = 0; c < DimensionTable::kColumnCount; ++c) {
            auto* item = new QTableWidgetItem(table_.rows[r].value(c));
            item->setTextAlignment(c == 0 ? (Qt::AlignLeft | Qt::AlignVCenter) : (Qt::AlignRight | Qt::AlignVCenter));
            grid_->setItem(static_cast<int>(r), c, item);
        }
    }
    grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 8);
    // The sized columns are 1612 twips wide, or as wide as their heading where that is wider.
    for (int c : table_.sizedColumns) {
        const QFontMetrics bold(grid_->horizontalHeader()->font());
        const int heading = bold.horizontalAdvance(table_.headings.value(c)) + 24;
        grid_->setColumnWidth(c, std::max(DimensionTable::kValueColumnWidthTwips / kTwipsPerPixel, heading));
    }
    int width = 4;
    for (int c = 0; c < DimensionTable::kColumnCount; ++c) width += grid_->columnWidth(c);
    grid_->setMinimumWidth(width + grid_->verticalScrollBar()->sizeHint().width());
    grid_->setMinimumHeight(grid_->horizontalHeader()->sizeHint().height() +
                            static_cast<int>(std::min<qsizetype>(table_.rows.size(), 13)) *
                                grid_->verticalHeader()->defaultSectionSize() +
                            4);
    connect(grid_, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
        if (row >= 0 && row < table_.rows.size()) selectedModel_ = table_.rows[row].value(0);
    });
    if (!table_.rows.isEmpty()) {
        selectedModel_ = table_.rows.first().value(0);
        grid_->setCurrentCell(0, 0);
    }
    frameLayout->addWidget(grid_);
    bodyLayout->addWidget(frame);

    notes_ = new QPlainTextEdit(table_.notes, this);
    notes_->setObjectName(QStringLiteral("Notes"));
    notes_->setReadOnly(true);
    notes_->setFixedHeight(notes_->fontMetrics().lineSpacing() * 8);
    bodyLayout->addWidget(notes_);

    auto* linkRow = new QHBoxLayout;
    linkLabel_ = new QLabel(QStringLiteral("Please click here to access up-to-date CAD drawings."), this);
    link_ = new QLabel(QStringLiteral("<a href=\"drawings\">here</a>"), this);
    link_->setObjectName(QStringLiteral("lblCadDrawingsLink"));
    link_->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    connect(link_, &QLabel::linkActivated, this,
            [this] { host_.openWebPage(host_.session().edition().Links.DrawingsPage); });
    linkRow->addWidget(linkLabel_);
    linkRow->addWidget(link_);
    linkRow->addStretch(1);
    bodyLayout->addLayout(linkRow);

    auto* buttons = new QHBoxLayout;
    viewButton_ = new QPushButton(QStringLiteral("View Highlighted Model"), this);
    viewButton_->setObjectName(QStringLiteral("viewbutt"));
    viewButton_->setToolTip(QStringLiteral("CAD Drawing of Highlighted Model"));
    connect(viewButton_, &QPushButton::clicked, this, [this] { viewSelectedModel(); });
    auto* print = new QPushButton(QStringLiteral("Print"), this);
    print->setObjectName(QStringLiteral("Cmdprint"));
    connect(print, &QPushButton::clicked, this, [this] { printWithDialog(); });
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("Dimclsbutt"));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(viewButton_);
    buttons->addStretch(1);
    buttons->addWidget(print);
    buttons->addWidget(close);
    layout->addLayout(buttons);

    viewButton_->setVisible(table_.showsDrawings);
    linkLabel_->setVisible(table_.showsDrawings);
    link_->setVisible(table_.showsDrawings);

    printing_.ask = [this](QPrinter& printer) {
        QPrintDialog dialog(&printer, this);
        return dialog.exec() == QDialog::Accepted;
    };
    printing_.print = [this](QPrinter& printer) { return printTable(printer); };
    FitScrollingWindowOnScreen(*this, *scroll_);
}

void DimensionsWindow::viewSelectedModel() {
    if (selectedModel_.isEmpty()) return;
    host_.openDocument(DrawingFilePath(host_.session().installFolder().path(), edition_, selectedModel_));
}

void DimensionsWindow::printWithDialog() {
    QPrinter printer;
    if (!printing_.ask || !printing_.ask(printer)) return; // cancelled: nothing is printed
    // One table per requested copy, each on its own page.
    const int copies = std::max(1, printer.copyCount());
    printer.setCopyCount(1);
    for (int i = 0; i < copies; ++i) {
        if (!printing_.print || !printing_.print(printer)) {
            host_.messages().show(DimensionsNotPrinted());
            return;
        }
    }
}

void DimensionsWindow::printOnce() {
    QPrinter printer;
    if (!printing_.print || !printing_.print(printer)) host_.messages().show(DimensionsNotPrinted());
}

bool DimensionsWindow::printTable(QPagedPaintDevice& device) const {
    QPainter painter;
    if (!painter.begin(&device)) return false;
    const double dpi = device.logicalDpiX();
    const auto px = [dpi](int twips) { return twips / kTwipsPerInch * dpi; };
    // The layout is measured from the paper's corner.
    const QRectF printable = device.pageLayout().paintRect(QPageLayout::Inch);
    painter.translate(-printable.left() * dpi, -printable.top() * dpi);
    QFont font = painter.font();
    font.setPointSize(PrintedDimensions::kFontPointSize);
    const PrintedDimensions layout =
        PrintedDimensionsLayout(table_, edition_, static_cast<int>(edition_.modelNames.size()));
    painter.setPen(QPen(Qt::black, px(10)));
    for (const PrintedDimensions::Rule& rule : layout.rules)
        painter.drawLine(QPointF(px(rule.x1), px(rule.y1)), QPointF(px(rule.x2), px(rule.y2)));
    for (const PrintedDimensions::Text& text : layout.texts) {
        font.setBold(text.bold);
        painter.setFont(font);
        painter.drawText(QPointF(px(text.x), px(text.y)), text.text);
    }
    return painter.end();
}

} // namespace tarnsize
