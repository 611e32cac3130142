/*
 * Shows a modal countdown and asks the caller's predicate once a second whether the key has
 * arrived. The outcome of the dialog is dropped, so a caller that needs to know must ask again
 * itself.
 */
#include "crypto/rsa/dialogs/key_wait_window.h"

#include "platform/ui/dialog.h"

#include <QDialog>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace sealomega {
namespace {

constexpr int kSecondsToWait = 15;
constexpr int kCountScale = 4;

class TForm6 final : public QDialog {
public:
    explicit TForm6(const std::function<bool()>& keyIsThere)
        : QDialog(ui::dialogParent(), Qt::Tool), keyIsThere_(keyIsThere)
    {
        setWindowTitle("Приложите ключ к считывателю");
        setMinimumWidth(fontMetrics().horizontalAdvance(windowTitle()) * 7 / 4);  // the title is the whole message

        QFont large = font();
        large.setBold(true);
        large.setPointSizeF(large.pointSizeF() * kCountScale);
        count_->setFont(large);
        count_->setAlignment(Qt::AlignCenter);
        count_->setNum(secondsLeft_);
        (new QVBoxLayout(this))->addWidget(count_);

        auto* timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, &TForm6::tick);
        timer->start(std::chrono::seconds(1));
    }

private:
    // The key is looked for before the count is lowered, so it is still accepted on the last tick.
    // From 15, the fifteenth tick shows 0 and the sixteenth closes the window.
    void tick()
    {
        if (keyIsThere_())
            accept();
        else if (--secondsLeft_ < 0)
            reject();
        else
            count_->setNum(secondsLeft_);
    }

    // A reference is enough, for waitForKey() does not return before the dialog is gone.
    const std::function<bool()>& keyIsThere_;
    QLabel* const count_ = new QLabel;
    int secondsLeft_ = kSecondsToWait;
};

}  // namespace

void waitForKey(const std::function<bool()>& keyIsThere)
{
    TForm6(keyIsThere).exec();
}

}  // namespace sealomega
