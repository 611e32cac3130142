#pragma once

#include "documents/printing/zovuzovo/form_values.h"
#include "documents/printing/zovuzovo/runner.h"

namespace docdesk {

/// Performs the statements that put something on the page, or say where and how.
class FormDrawing {
public:
    FormDrawing(TPrintObject2& engine, const FormPen& pen) : engine_(&engine), pen_(pen) {}

    [[nodiscard]] const FormPen& pen() const { return pen_; }

    /// Makes the engine write with this pen, whoever used it last.
    void takeUpPen();

    void perform(const FormStatement& statement, const FormValues& values);

    [[nodiscard]] double x(const FormMeasure& measure) const;

private:
    [[nodiscard]] double y(const FormMeasure& measure) const;
    [[nodiscard]] double inches(const FormMeasure& measure) const { return measure.value * pen_.inchesPerUnit; }
    [[nodiscard]] TCoordinate coordinateOf(const FormMeasure& measure) const;

    void setFont(const std::string& name, int size, int style);
    void numberPages(const FormStatement& statement);
    void drawLine(QPointF start, const FormMeasure& endX, FormMeasure endY);
    void underline(double right);
    void drawPicture(const FormStatement& statement);

    TPrintObject2* engine_;
    FormPen pen_;
    std::map<std::string, QPointF> savedPositions_;
};

/// Starts a new page, whose region is the whole of it.
void breakPage(TPrintObject2& engine);

}  // namespace docdesk
