/*
 * Modal dialog that takes an exposure time typed into a masked HH:MM box. SetText fills the box
 * beforehand; OK parses Text() into iHours and iMins, sets bUpdated and closes. Cancel leaves all
 * three fields as they were, so callers check bUpdated or the dialog's result before using the
 * numbers.
 */
#include "ui/exposure_dialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "editing/measurement_editing.h"

namespace jx {

ExposureDialog::ExposureDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("ExposureDialog");
    setWindowTitle("Edit Exposure Time");
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Enter new exposure time in HH:MM format:", this));
    txtTime = new QLineEdit(this);
    txtTime->setObjectName("txtTime");
    // The part after the semicolon makes "_" the sign for an empty position; Text() strips that
    // same character, so the two must change together.
    txtTime->setInputMask("99:99;_");
    layout->addWidget(txtTime);
    auto* buttons = new QDialogButtonBox(this);
    cmdOK = buttons->addButton("OK", QDialogButtonBox::AcceptRole);
    cmdCancel = buttons->addButton("Cancel", QDialogButtonBox::RejectRole);
    cmdOK->setDefault(true);
    layout->addWidget(buttons);
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        const auto [hours, minutes] = ExposureFromText(Text().toStdString());
        iHours = hours;
        iMins = minutes;
        bUpdated = true;
        accept();
    });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void ExposureDialog::SetText(const QString& hhmm) {
    txtTime->setText(hhmm);
    txtTime->selectAll();
}

QString ExposureDialog::Text() const {
    const QString shown = txtTime->displayText();
    const int colon = static_cast<int>(shown.indexOf(':'));
    // Pads each side by itself: "7_:5_" reads as "07:05", and an empty box as "00:00".
    auto part = [](QString digits) {
        digits.remove('_');
        return digits.trimmed().rightJustified(2, '0');
    };
    return part(shown.left(colon)) + ":" + part(shown.mid(colon + 1));
}

}  // namespace jx
