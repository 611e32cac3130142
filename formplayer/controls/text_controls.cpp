/*
 * Implements the typing controls: a line, a memo and a formatted field. Each applies its design,
 * sets its first value and only then connects the change signal, so that loading does not report a
 * change; a later setView can. The line and the memo hand out their text through typedText. The
 * memo holds line breaks as '\n' but gives them out as CRLF, and counts its length in that form.
 */
#include "formplayer/controls/text_controls.h"

#include "formplayer/controls/appearance.h"
#include "kernel/data/values/money.h"
#include "platform/ui/text.h"

#include <QMimeData>
#include <QValidator>
#include <limits>

namespace formdesk {
namespace {

constexpr int kUnlimited = std::numeric_limits<int>::max();
constexpr char kFilterCommand = '\1';
constexpr char kPictureCommand = '#';

// Zero or a negative length means no limit.
int maxLengthOf(const Component& design)
{
    const int length = design["MaxLength"].number();
    return length > 0 ? length : kUnlimited;
}

QString inDesignedCase(const QString& text, const Component& design)
{
    const std::string_view wanted = design["CharCase"].identifier();
    return wanted == "ecUpperCase" ? text.toUpper() : wanted == "ecLowerCase" ? text.toLower() : text;
}

class CaseConverter : public QValidator {
public:
    CaseConverter(const Component& design, QObject* parent) : QValidator(parent), design_(design) {}

    // Never rejects: it rewrites the text in place, and QLineEdit takes over the result.
    State validate(QString& text, int& /*cursor*/) const override
    {
        text = inDesignedCase(text, design_);
        return Acceptable;
    }

private:
    const Component& design_;
};

void setUpLine(QLineEdit& line, const Component& design)
{
    line.setReadOnly(design["ReadOnly"].flag());
    line.setFrame(design["BorderStyle"].identifier() != "bsNone");
    // An empty text reads as '\0' through c_str(), so it needs no test of its own.
    if (design["PasswordChar"].text().bytes().c_str()[0] != '\0')
        line.setEchoMode(QLineEdit::Password);
}

// The text must not contain '\r' yet, or it would be doubled.
QString withCrLf(QString text)
{
    return text.replace('\n', "\r\n");
}

}  // namespace

CEdit::CEdit(const Component& component, QWidget& parent) : DataWrapper(component, parent)
{
    setUpLine(*this, design);
    setAlignment(alignmentOf(design) | Qt::AlignVCenter);
    setValidator(new CaseConverter(design, this));
    CEdit::setView(design["Text"].text(), wxf::ViewText::Value);
    connect(this, &QLineEdit::textChanged, this, [this] { onChange(); });
}

void CEdit::setView(const WinText& value, wxf::ViewText /*meaning*/)
{
    const QString shown = ui::toQString(value);
    const int limit = std::max(maxLengthOf(design), static_cast<int>(shown.size()));
    // setMaxLength cuts the text already there, so the limit is raised before setText and lowered
    // after it. With 14 characters shown and 12 coming under a MaxLength of 10, it is 14 and then
    // 12. Lowering it first would cut the old text and report that as a change.
    setMaxLength(std::max(limit, maxLength()));
    setText(shown);
    setMaxLength(limit);
    // With the cursor at 0 a long text shows its start.
    setCursorPosition(0);
}

WinText CEdit::getView(wxf::ListRow /*row*/)
{
    return typedText(text());
}

CMemo::CMemo(const Component& component, QWidget& parent) : DataWrapper(component, parent)
{
    setReadOnly(design["ReadOnly"].flag());
    setTabChangesFocus(!design["WantTabs"].flag());
    setLineWrapMode(isSwitchedOff(design, "WordWrap") ? NoWrap : WidgetWidth);
    if (design["BorderStyle"].identifier() == "bsNone")
        setFrameShape(NoFrame);
    QTextOption layout = document()->defaultTextOption();
    layout.setAlignment(alignmentOf(design));
    document()->setDefaultTextOption(layout);
    document()->setDocumentMargin(3);
    setPlainText(shownLines("Lines.Strings").join('\n'));
    connect(this, &QPlainTextEdit::textChanged, this, [this] { onChange(); });
}

void CMemo::setView(const WinText& text, wxf::ViewText /*meaning*/)
{
    // setPlainText would reset the cursor and the undo history, so an equal text is left alone.
    if (text != getView(wxf::ListRow::Current))
        setPlainText(ui::toQString(text));
}

WinText CMemo::getView(wxf::ListRow /*row*/)
{
    return typedText(withCrLf(toPlainText()));
}

void CMemo::dropSelection()
{
    // textCursor() returns a copy, which takes effect only when it is set again.
    QTextCursor place = textCursor();
    place.clearSelection();
    setTextCursor(place);
}

qsizetype CMemo::room() const
{
    // With a MaxLength of 10, ab and cd on two lines count 6; if cd is selected, 4 are kept and
    // there is room for 6.
    const qsizetype kept = withCrLf(toPlainText()).size() - textCursor().selectedText().size();
    // A stored text may exceed MaxLength. A negative room would then block even the arrow keys and
    // make left() return the whole pasted text.
    return std::max<qsizetype>(maxLengthOf(design) - kept, 0);
}

void CMemo::keyPressEvent(QKeyEvent* event)
{
    const bool lineBreak = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Keys that type nothing printable need no room, so a full memo can still be shortened; a line
    // break needs 2. A key that finds no room is dropped.
    const bool types = !event->text().isEmpty() && event->text().front().isPrint();
    // An ignored Return goes on to the parent widget.
    if (lineBreak && isSwitchedOff(design, "WantReturns"))
        event->ignore();
    else if (room() >= (lineBreak ? 2 : types ? event->text().size() : 0))
        QPlainTextEdit::keyPressEvent(event);
}

void CMemo::insertFromMimeData(const QMimeData* source)
{
    // The cut is made in the CRLF form and the '\r' removed afterwards: with room for 3, ab and cd
    // on two lines are cut inside the break and only ab is inserted.
    insertPlainText(withCrLf(source->text().remove('\r')).left(room()).remove('\r'));
}

CInputFormat::CInputFormat(const Component& component, QWidget& parent) : DataWrapper(component, parent)
{
    setUpLine(*this, design);
    setFilter(design["Filter"].text());
    setMinValue(design["MinValue"].text());
    setMaxValue(design["MaxValue"].text());
    setCheckEmpty(design["CheckEmpty"].flag());
    for (const Property& property : design.properties)
        apply(property);
    connect(this, &TInputFormat::changed, this, [this] { onChange(); });
}

/// These four undo one another, so they go in the order of the file.
void CInputFormat::apply(const Property& property)
{
    using enum controls::InputFormatType;
    static const std::map<std::string_view, controls::InputFormatType> kTypes = {
        {"frmInt", frmInt},   {"frmLong", frmLong}, {"frmMoney", frmMoney},
        {"frmDate", frmDate}, {"frmTime", frmTime}, {"frmString", frmString},
    };
    // A type name that is not in the table makes at() throw std::out_of_range.
    if (property.name == "FieldType")
        setFieldType(kTypes.at(property.value.identifier()));
    else if (property.name == "FieldSize")
        setFieldSize(property.value.number());
    else if (property.name == "Format")
        setFormat(property.value.text());
    else if (property.name == "Value")
        setValue(property.value.text());
}

void CInputFormat::setView(const WinText& text, wxf::ViewText meaning)
{
    // A plain value is never searched for a command, so it may begin with either character. Other
    // texts without a known command are set as values too.
    const char command = meaning == wxf::ViewText::Value || text.empty() ? '\0' : text.bytes().front();
    if (command != kFilterCommand && command != kPictureCommand)
        return setValue(text);

    const WinText argument = WinText::fromBytes(std::string_view(text.bytes()).substr(1));
    if (command == kFilterCommand)
        return setFilter(argument);
    // The amount is written in the new picture before setFormat and set again after it, because
    // setting a format can disturb the value.
    const std::string amount = core::Money(WIN2DOS(value()))._mtos(fieldSize(), WIN2DOS(argument));
    setFormat(argument);
    setValue(DOS2WIN(amount));
}

char CInputFormat::userValidChar(char typed, char /*pictureSymbol*/)
{
    // One byte goes through QString and back to get the designed case: under ecUpperCase, a
    // becomes A.
    return ui::toWin(inDesignedCase(ui::toQString(WinText::fromBytes({&typed, 1})), design), typed).bytes().front();
}

}  // namespace formdesk
