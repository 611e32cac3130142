/*
 * Gathers extra randomness from the user's typing. gatherKeystrokes runs one dialog object 17
 * times, each time showing a random character, and passes the typed character's code with the
 * elapsed time to mixEntropy. Leaving the dialog in any round ends the whole gathering.
 */
#include "crypto/beta/keys/keystroke_dialog.h"

#include "platform/certs/keys.h"
#include "platform/os/random.h"
#include "platform/ui/dialog.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QVBoxLayout>

namespace sealbeta {
namespace {

// I, O, l, 0 and 1 are left out because they are easily mistaken for one another. That leaves 57
// characters.
constexpr std::string_view kAlphabet = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789";
constexpr int kCharacterSize = 28;

class TfInitCrypto final : public QDialog {
public:
    TfInitCrypto() : QDialog(ui::dialogParent()), character_(new QLabel), edit_(new QLineEdit), gauge_(new QProgressBar)
    {
        setWindowTitle("Инициализация генератора случ. чисел");
        setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
        QFont big = character_->font();
        big.setBold(true);
        big.setPointSize(kCharacterSize);
        character_->setFont(big);
        character_->setAlignment(Qt::AlignCenter);
        gauge_->setRange(0, kKeystrokes);
        // textEdited fires for the user's edits but not for clear(), so emptying the field between
        // rounds does not accept the dialog. One character is enough to close it.
        connect(edit_, &QLineEdit::textEdited, this, [this](const QString& text) {
            if (!text.isEmpty()) {
                typed_ = text.back();
                accept();
            }
        });
        // Enter ends the seeding, as a line feed always has.
        connect(edit_, &QLineEdit::returnPressed, this, &QDialog::reject);

        auto* layout = new QVBoxLayout(this);
        layout->setSizeConstraint(QLayout::SetFixedSize);
        layout->addWidget(new QLabel("Введите символ (c учетом регистра)"));
        layout->addWidget(character_);
        layout->addWidget(edit_);
        layout->addWidget(gauge_);
    }

    /// The code of the typed character, or -1.
    int ask(QChar shown, int progress)
    {
        character_->setText(shown);
        gauge_->setValue(progress);
        // The dialog is reused, so the previous round's character is reset before the next one is
        // shown.
        typed_ = QChar();
        edit_->setFocus();
        const int result = exec();
        edit_->clear();
        return result == QDialog::Accepted ? typed_.unicode() : -1;
    }

private:
    QLabel* character_;
    QLineEdit* edit_;
    QProgressBar* gauge_;
    QChar typed_;
};

}  // namespace

bool gatherKeystrokes()
{
    TfInitCrypto dialog;
    QElapsedTimer clock;
    clock.start();
    const std::string picks = platform::randomBytes(kKeystrokes);
    for (int index = 0; index < kKeystrokes; ++index) {
        // The cast keeps bytes above 127 from becoming negative indexes. For example, byte 200
        // gives 200 % 57 = 29, which is 'f'.
        const char shown = kAlphabet[static_cast<unsigned char>(picks[index]) % kAlphabet.size()];
        const int typed = dialog.ask(QChar(shown), index);
        // Samples already mixed in stay there; false merely tells the caller to stop.
        if (typed < 0)
            return false;
        const qint64 moment = clock.nsecsElapsed();
        // The sample is the eight raw bytes of the time followed by the code in decimal: 'A' adds
        // "65", ten bytes in all.
        std::string sample(reinterpret_cast<const char*>(&moment), sizeof moment);
        sample += std::to_string(typed);
        platform::certs::mixEntropy(sample);
    }
    return true;
}

}  // namespace sealbeta
