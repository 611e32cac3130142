/*
 * Carries out the form statements that draw, or that change how later ones draw. perform picks the
 * operands by position and passes them to the engine, with measures turned into inches first. The
 * pen keeps font, unit, line width and charset here, and takeUpPen gives the engine its font and
 * mode; the cursor stays in the engine, so its place when a statement starts decides where
 * measures counted from it fall.
 */
#include "documents/printing/zovuzovo/drawing.h"

#include "account/user.h"
#include "platform/os/file_system.h"
#include "platform/ui/text.h"

namespace docdesk {

void breakPage(TPrintObject2& engine)
{
    engine.NewPage();
    engine.SetRegion(0, kNoRegionHeight);
}

void FormDrawing::takeUpPen()
{
    engine_->SetFontInformation(pen_.font);
    engine_->FSetACMode(pen_.acMode);
}

void FormDrawing::perform(const FormStatement& statement, const FormValues& values)
{
    const auto& [code, measures, numbers, texts] = statement;
    const QPointF cursor(engine_->GetXPosition(), engine_->GetYPosition());
    switch (code) {
        using enum FormKeyword;
    // Measures are stored in the form's own unit and converted on use, so a new unit applies to
    // the statements after it: 1 means centimetres, any other number inches.
    case Mr:
        pen_.inchesPerUnit = numbers[0] == 1 ? kInchesPerCentimetre : 1;
        break;
    case Ac:
        pen_.acMode = numbers[0] != 0;
        return takeUpPen();
    case Lw:
        pen_.lineWidth = numbers[0];
        break;
    // Kept for the next sf; the font in use does not change.
    case Ch:
        pen_.nextCharset = numbers[0];
        break;
    case Sf:
        return setFont(texts[0], numbers[0], numbers[1]);
    case Pm:
        return engine_->SetMargins(
            {inches(measures[0]), inches(measures[1]), inches(measures[2]), inches(measures[3])});
    case Rg:
        return engine_->SetRegion(inches(measures[0]), inches(measures[2]));
    case Pg:
        return numberPages(statement);
    case Np:
        return breakPage(*engine_);
    case Nl:
        return engine_->NextLine();
    case Cx:
        return engine_->SetXPosition(x(measures[0]));
    case Cy:
        return engine_->SetYPosition(y(measures[0]));
    case Cd:
        engine_->SetXPosition(x(measures[0]));
        return engine_->SetYPosition(y(measures[1]));
    // Sx and Sy fill the two halves of one named point separately. A name not saved before starts
    // at zero, so going back to it leads to 0.
    case Sx:
        return savedPositions_[texts[0]].setX(cursor.x());
    case Sy:
        return savedPositions_[texts[0]].setY(cursor.y());
    case Rx:
        return engine_->SetXPosition(savedPositions_[texts[0]].x());
    case Ry:
        return engine_->SetYPosition(savedPositions_[texts[0]].y());
    case Tx:
        return engine_->WriteLine(DOS2WIN(values.expand(texts[0])));
    case Tl:
        engine_->WriteLineField(x(measures[0]), static_cast<Alignment>(numbers[0]), DOS2WIN(values.expand(texts[0])));
        break;
    case Ln:
        return drawLine({x(measures[0]), y(measures[1])}, measures[2], measures[3]);
    case Lt:
        return drawLine(cursor, measures[0], measures[1]);
    case Lp:
        return underline(x(measures[0]));
    case Bm:
        return drawPicture(statement);
    default:
        break;
    }
}

TCoordinate FormDrawing::coordinateOf(const FormMeasure& measure) const
{
    const auto has = [&](FormMeasure::Flag flag) { return (measure.flags & flag) != 0; };
    // Absolute wins over the rest, and FromRegion over FromCursor: flags 4 give CO_DEL, 6 give
    // CO_REL and 5 give CO_ABS. No flags mean CO_REL.
    auto mode = CoordOffsetType::CO_REL;
    if (has(FormMeasure::Absolute))
        mode = CoordOffsetType::CO_ABS;
    else if (has(FormMeasure::FromCursor) && !has(FormMeasure::FromRegion))
        mode = CoordOffsetType::CO_DEL;
    return {mode, has(FormMeasure::FromFarEdge), has(FormMeasure::PlusLine), inches(measure)};
}

double FormDrawing::x(const FormMeasure& measure) const
{
    return engine_->GetRealPosX(coordinateOf(measure));
}

double FormDrawing::y(const FormMeasure& measure) const
{
    return engine_->GetRealPosY(coordinateOf(measure));
}

void FormDrawing::setFont(const std::string& name, int size, int style)
{
    // The whole font is replaced, so style bits not given are switched off: 5 is bold and
    // underlined, not italic.
    pen_.font = {.name = ui::toQString(name),
                 .size = size,
                 .bold = (style & kBold) != 0,
                 .italic = (style & kItalic) != 0,
                 .underline = (style & kUnderline) != 0,
                 .charset = pen_.nextCharset};
    takeUpPen();
}

void FormDrawing::numberPages(const FormStatement& statement)
{
    engine_->SetPageNumberInformation(y(statement.measures[0]), DOS2WIN(statement.texts[0]),
                                      static_cast<Alignment>(statement.numbers[0]), statement.numbers[1] != 0,
                                      pen_.font);
}

/// The cursor follows the line, but does not take the line height that its end may add.
void FormDrawing::drawLine(QPointF start, const FormMeasure& endX, FormMeasure endY)
{
    // Both ends are worked out before the cursor moves, as they may be counted from it. Below, y
    // is asked again while the cursor still has its old height, for the same reason.
    const QPointF end(x(endX), y(endY));
    engine_->DrawLine({start, end}, pen_.lineWidth);
    endY.flags &= ~FormMeasure::PlusLine;
    engine_->SetXPosition(end.x());
    engine_->SetYPosition(y(endY));
}

void FormDrawing::underline(double right)
{
    const double bottom = engine_->GetYPosition() + engine_->GetLineHeightInches();
    engine_->DrawLine({engine_->GetXPosition(), bottom, right, bottom}, pen_.lineWidth);
    engine_->SetXPosition(right);
}

void FormDrawing::drawPicture(const FormStatement& statement)
{
    const std::string bytes = platform::readFile(account::remakePath(statement.texts[0])).value_or("");
    // A file that is missing or is no picture gives a null image, and the statement then draws
    // nothing.
    const QImage picture = QImage::fromData(QByteArrayView(bytes));
    const auto& corners = statement.measures;
    if (!picture.isNull())
        engine_->PrintGraphic({QPointF(x(corners[0]), y(corners[1])), QPointF(x(corners[2]), y(corners[3]))}, picture);
}

}  // namespace docdesk
