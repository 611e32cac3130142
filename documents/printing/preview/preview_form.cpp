/*
 * Shows a recorded job in a modal window, from which the user can print it, save its text or
 * export it. ShowPreview() puts the window where it last was, runs it and stores its place
 * afterwards. Inside, page and zoom changes all go through showPage(), which brings the number
 * into range and has drawPage() replay the page with PrintPage() into a new picture. The pages and
 * options are held by reference and must outlive the window.
 */
#include "documents/printing/preview/preview_form.h"

#include "documents/printing/engine/guarded.h"
#include "documents/printing/engine/replay.h"
#include "documents/printing/preview/text_export.h"
#include "documents/services/window_state.h"
#include "kernel/data/taskfile/simple_record.h"
#include "platform/os/format_text.h"
#include "platform/printing/surface.h"
#include "platform/ui/dialog.h"
#include "platform/ui/icons.h"
#include "platform/ui/paths.h"
#include "platform/ui/text.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QToolButton>

namespace docdesk {
namespace {

constexpr std::string_view kStateName = "Preview";

// The factor, not the caption, sets the scale: "80 %" draws at 0.78.
struct Zoom {
    const char* caption;
    double factor;
};

/// In the order of Percentages. The small ones have never been what they say.
constexpr Zoom kZooms[] = {{"60 %", 0.52}, {"70 %", 0.64}, {"80 %", 0.78}, {"90 %", 0.94},
                           {"100 %", 1.0}, {"120 %", 1.2}, {"150 %", 1.5}};

constexpr QSize kUsualWindowSize{920, 700};
constexpr int kDeskMargin = 16;
constexpr int kGroupGap = 12;

class TPreviewForm : public QDialog {
public:
    TPreviewForm(const TMWPages& pages, const JobOptions& options);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLayout* makeTools();
    void addNavigation(QBoxLayout& tools);
    QWidget* makeDesk();

    void showPage(int number);
    void takeTypedPage();
    void drawPage();
    static int GetWidth(double pixels);
    void print();
    void saveText();

    const TMWPages& pages_;
    const JobOptions& options_;
    // Counts from 1. showPage() is the one place that changes it, which keeps it within the job.
    int current_ = 1;

    QPushButton* printButton_ = nullptr;
    // These widgets start without a parent. Qt gives them one when their layout is installed, and
    // they are then deleted along with the window.
    QComboBox* zoom_ = new QComboBox;
    QLineEdit* pageNumber_ = new QLineEdit;
    QLabel* sheet_ = new QLabel;
};

TPreviewForm::TPreviewForm(const TMWPages& pages, const JobOptions& options)
    : QDialog(ui::dialogParent(), Qt::Window), pages_(pages), options_(options)
{
    setWindowTitle(options.title.isEmpty() ? "Просмотр документа" : options.title);
    resize(kUsualWindowSize);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(makeTools());
    QWidget* desk = makeDesk();
    layout->addWidget(desk);
    // Focus on the scroll area lets the arrow and page keys move the sheet from the start.
    desk->setFocus();
    // Has to follow makeTools(): drawPage() uses the zoom box's index to look into kZooms, and
    // that index is -1 while the box is empty.
    showPage(1);
}

QLayout* TPreviewForm::makeTools()
{
    auto* tools = new QHBoxLayout;
    const auto addButton = [&](const QString& caption, std::string_view icon, auto action) {
        auto* button = new QPushButton(ui::icon(icon), caption);
        connect(button, &QPushButton::clicked, this, action);
        tools->addWidget(button);
        return button;
    };
    const auto exportText = [this] { exportToWordProcessor(options_.textFile, pages_.paper.orientation); };
    const bool hasText = !options_.textFile.empty();

    printButton_ = addButton("Печатать", "print", &TPreviewForm::print);
    printButton_->setDefault(true);
    // Saving needs a text file to copy, while the export is also offered for a report form without
    // one.
    addButton("В файл", "save", &TPreviewForm::saveText)->setEnabled(hasText);
    addButton("Word/OpenOffice", "export", exportText)->setEnabled(hasText || options_.reportForm);
    tools->addSpacing(kGroupGap);

    for (const Zoom& zoom : kZooms)
        zoom_->addItem(zoom.caption);
    // The value of startPercent serves as an index, so its enumeration and kZooms must keep the
    // same order.
    zoom_->setCurrentIndex(static_cast<int>(options_.startPercent));
    // Connected after the box is filled and set, since both steps change the index and would
    // otherwise draw a page too early.
    connect(zoom_, &QComboBox::currentIndexChanged, this, [this] { showPage(current_); });
    tools->addWidget(zoom_);
    tools->addSpacing(kGroupGap);

    addNavigation(*tools);
    tools->addStretch();
    addButton("&Закрыть", "close", &QDialog::reject);
    return tools;
}

void TPreviewForm::addNavigation(QBoxLayout& tools)
{
    const auto addArrow = [&](std::string_view icon, const QString& name, const QString& hint, auto target) {
        auto* button = new QToolButton;
        button->setIcon(ui::icon(icon));
        button->setAccessibleName(name);
        button->setToolTip(hint);
        button->setAutoRaise(true);
        // The target is worked out at the click, from the page shown then. The arrows stay enabled
        // at both ends: "previous" on page 1 asks for 0, which showPage() turns back into 1.
        connect(button, &QToolButton::clicked, this, [this, target] { showPage(target()); });
        tools.addWidget(button);
    };
    const auto addField = [&](QLineEdit* field, const QString& hint) {
        field->setToolTip(hint);
        field->setAlignment(Qt::AlignCenter);
        field->setFixedWidth(fontMetrics().horizontalAdvance("0000000"));
        tools.addWidget(field);
    };
    const QString total = QString::number(pages_.GetCount());
    auto* pageCount = new QLineEdit(total);
    pageCount->setReadOnly(true);
    pageCount->setFocusPolicy(Qt::NoFocus);
    // Lets digits and an empty field through, so a minus sign or a letter cannot be typed.
    pageNumber_->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), pageNumber_));
    // Sent on Enter and also when the field loses focus, so a typed number takes effect either
    // way.
    connect(pageNumber_, &QLineEdit::editingFinished, this, &TPreviewForm::takeTypedPage);

    // The hints of the two outer arrows say where they lead.
    addArrow("first", "Первая страница", "Страница 1", [] { return 1; });
    const QString previous = "Предыдущая страница";
    addArrow("previous", previous, previous, [this] { return current_ - 1; });
    addField(pageNumber_, "Текущая страница");
    tools.addWidget(new QLabel("из"));
    addField(pageCount, "Всего страниц");
    const QString next = "Следующая страница";
    addArrow("next", next, next, [this] { return current_ + 1; });
    addArrow("last", "Последняя страница", "Страница " + total, [this] { return pages_.GetCount(); });
}

QWidget* TPreviewForm::makeDesk()
{
    sheet_->setObjectName("DisplayPage");
    auto* desk = new QWidget;
    auto* layout = new QVBoxLayout(desk);
    layout->setContentsMargins(kDeskMargin, kDeskMargin, kDeskMargin, kDeskMargin);
    layout->addWidget(sheet_, 0, Qt::AlignHCenter | Qt::AlignTop);

    auto* area = new QScrollArea;
    area->setWidget(desk);
    // The desk grows with the window, which keeps a small sheet centred; a larger sheet gets
    // scroll bars.
    area->setWidgetResizable(true);
    // QScrollArea makes its widget fill its own background, so setting the role is enough for a
    // dark desk around the sheet.
    desk->setBackgroundRole(QPalette::Dark);
    return area;
}

/// Enter in the page field only leaves it: it must not press the Print button as well.
void TPreviewForm::keyPressEvent(QKeyEvent* event)
{
    // QLineEdit passes Enter on to the dialog, and QDialog would then click the default button.
    if (focusWidget() == pageNumber_ && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter))
        printButton_->setFocus();
    else
        QDialog::keyPressEvent(event);
}

void TPreviewForm::takeTypedPage()
{
    const QString typed = pageNumber_->text();
    bool isNumber = false;
    const int number = typed.toInt(&isNumber);
    // An empty field means page 1. Digits can still fail to convert when they exceed an int, as
    // 99999999999 does; that leads to the message below and back to the current page.
    if (typed.isEmpty() || isNumber)
        return showPage(isNumber ? number : 1);
    wxf::wxfErrorMessage(
        formatText("Ошибка в странице.\n'%s' не является допустимым целым числом"_dos, ui::toDos(typed)));
    showPage(current_);
}

void TPreviewForm::showPage(int number)
{
    // With ten pages, 0 becomes 1 and 12 becomes 10. std::clamp() needs its upper bound to be no
    // less than the lower, so the job must have at least one page.
    current_ = std::clamp(number, 1, pages_.GetCount());
    // Writes the corrected number back: 12 typed into a job of ten pages turns into 10.
    pageNumber_->setText(QString::number(current_));
    guarded("Ошибка при просмотре страницы."_dos, [this] { drawPage(); });
}

void TPreviewForm::drawPage()
{
    const TMWPageList& page = pages_.Get(current_);
    const QSizeF size = pages_.turned(page.size);
    // Device pixels per inch: at 96 dpi, a pixel ratio of 2 and "80 %" this is 0.78 * 96 * 2 =
    // 149.76, so a sheet 8.5 inches wide takes 1273 pixels.
    const double pixelsPerInch = kZooms[zoom_->currentIndex()].factor * logicalDpiX() * devicePixelRatio();
    if (!GetWidth(size.width() * pixelsPerInch)) {
        // Otherwise the picture of the former page would stay under the new page number.
        sheet_->clear();
        return;
    }

    QPixmap picture((size * pixelsPerInch).toSize());
    // QPixmap reports a failed allocation by being null. Throwing takes it to guarded() in
    // showPage(), where the message for a failed page is given.
    if (picture.isNull())
        throw std::bad_alloc();
    picture.fill(Qt::white);
    {
        // The block ends the painter before the picture is handed on; a pixmap should not be
        // copied or shown while it is being painted.
        QPainter painter(&picture);
        printing::Surface surface(painter, pixelsPerInch, size);
        PrintPage(page, current_, pages_.GetCount(), surface);
    }
    // Set after painting, because the surface was scaled in device pixels already. At a ratio of 2
    // the label then shows 1273 pixels as about 636 units, sharp and at the chosen size.
    picture.setDevicePixelRatio(devicePixelRatio());
    sheet_->setPixmap(picture);
}

/// The sheet's width in device pixels; 0, after saying so, for one that no picture can hold.
int TPreviewForm::GetWidth(double pixels)
{
    constexpr double kWidest = 32767;
    // Tested before the cast, as converting a double that an int cannot hold is undefined. A width
    // below one pixel is refused too.
    if (pixels >= 1 && pixels <= kWidest)
        return static_cast<int>(pixels);
    wxf::wxfErrorMessage("Ошибка в функции TPreviewForm.GetWidth."_dos);
    return 0;
}

void TPreviewForm::print()
{
    setCursor(Qt::WaitCursor);
    guarded(kOutputFailure, [this] { PrintFromPreview(pages_, options_); });
    unsetCursor();
}

void TPreviewForm::saveText()
{
    QFileDialog dialog(this, "В файл");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Added to a name that is typed without an extension.
    dialog.setDefaultSuffix("txt");
    dialog.setNameFilters({"Текстовые файлы MS-DOS (*.txt)", "Текстовые файлы Windows (*.txt)",
                           "Все файлы MS-DOS (*.*)", "Все файлы Windows (*.*)"});
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The chosen filter decides the encoding by its wording, so a filter for Windows must keep
    // that word in its name; the others give the DOS code page.
    const bool forWindows = dialog.selectedNameFilter().contains("Windows");
    saveTextFile(options_.textFile, ui::storedPath(dialog.selectedFiles().value(0)),
                 forWindows ? platform::CodePage::Windows1251 : platform::CodePage::Dos866);
}

void loadPlacement(QWidget& window)
{
    const core::SimpleRecord* record = storedWindowState(kStateName);
    // "Maximized" also tells whether a place was ever stored. Without it the numbers are not read
    // and the window opens maximized.
    const bool stored = record && !record->asString("Maximized").empty();
    if (stored)
        window.setGeometry(record->asInt("Left"), record->asInt("Top"), record->asInt("Width"),
                           record->asInt("Height"));
    // Comes after setGeometry(), so that a maximized window still has its stored place to return
    // to.
    if (!stored || record->asInt("Maximized") != 0)
        window.setWindowState(Qt::WindowMaximized);
}

void storePlacement(const QWidget& window)
{
    core::SimpleRecord* record = storedWindowState(kStateName);
    if (!record)
        return;
    // For a maximized window this is the place it would return to, so the full-screen size does
    // not overwrite it.
    const QRect place = window.normalGeometry().isValid() ? window.normalGeometry() : window.geometry();
    record->add("Maximized", window.isMaximized() ? 1 : 0);
    record->add("Top", place.top());
    record->add("Left", place.left());
    record->add("Width", place.width());
    record->add("Height", place.height());
}

}  // namespace

void ShowPreview(const TMWPages& pages, const JobOptions& options)
{
    TPreviewForm window(pages, options);
    loadPlacement(window);
    window.exec();
    // The window is closed by now but still exists, so its geometry and state can be read.
    storePlacement(window);
}

}  // namespace docdesk
