/*
 * Links the living captures into a stack whose top decides where a print job goes.
 */
#include "platform/printing/pdf_capture.h"

#include <utility>

namespace printing {
namespace {

PdfCapture* innermost = nullptr;

}  // namespace

PdfCapture::PdfCapture(std::string file, CaptureOptions options)
    : file_(std::move(file)), options_(options), previous_(std::exchange(innermost, this))
{}

PdfCapture::~PdfCapture()
{
    // Right only when captures end in the reverse order of their making.
    innermost = previous_;
}

PdfCapture* PdfCapture::current()
{
    return innermost;
}

bool skipsPreview()
{
    return innermost && innermost->options().skipPreview;
}

}  // namespace printing
