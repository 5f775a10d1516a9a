/*
 * Declares a dialog that edits settings through a SettingsDialog it holds by reference, and a
 * runner that presents it over an owner window. The widgets are public pointers that start null,
 * while the build methods, the refresh and the model reference stay private. The dialog does not
 * own its model, so the model must outlive it.
 */
#pragma once
#include <QDialog>
#include <array>

#include "settings/settings_dialog.h"
#include "state/edition_context.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSlider;
class QTabWidget;

namespace jx {

// The settings dialog: draws its model and hands every user action to it.
class OptionsDialog : public QDialog {
    Q_OBJECT
public:
    OptionsDialog(SettingsDialog& model, const EditionContext& ctx, QWidget* parent = nullptr);

    QTabWidget* tabOptions = nullptr;
    QComboBox *cbGroupBy = nullptr, *cbSerial = nullptr, *cbMode = nullptr, *cbFormat = nullptr,
              *cbDisplayUnits = nullptr, *cbdBReferenceValue = nullptr;
    QLineEdit *txtCompany = nullptr, *txtLogo = nullptr, *txtDataDir = nullptr, *txtImageDir = nullptr;
    QPushButton *cmdBrowse1 = nullptr, *cmdBrowse2 = nullptr, *cmdAdd = nullptr, *cmdRemove = nullptr,
                *cmdMoveUp = nullptr, *cmdMoveDown = nullptr, *cmdOK = nullptr, *cmdCancel = nullptr;
    QListWidget *listAvailable = nullptr, *listCurrent = nullptr;
    QCheckBox* chkVS = nullptr;
    QLineEdit* txtRegisterDatabase = nullptr;
    QCheckBox* chkAddDownloads = nullptr;
    QSlider* sliderWidth = nullptr;
    // The empty braces matter: they make all kCritBoxes pointers start as null instead of
    // indeterminate.
    std::array<QLineEdit*, SettingsDialog::kCritBoxes> strCritValue{};
    QGroupBox *fraCommunication = nullptr, *fraWholeBody = nullptr, *fraCustom = nullptr;

    // QDialog sends both accept() and reject() through done(), so one override here covers either
    // way of closing.
    void done(int r) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildGeneral();
    QWidget* buildFields();
    QWidget* buildDisplay();
    QWidget* buildCriteria();
    void refresh();

    SettingsDialog& model_;
    bool syncing_ = false;
};

// Shows OptionsDialog modally over `owner`.
class QtSettingsDialogRunner : public SettingsDialogRunner {
public:
    // Keeps a reference and a plain pointer, so the context and the owner window must outlive the
    // runner.
    QtSettingsDialogRunner(const EditionContext& ctx, QWidget* owner) : ctx_(ctx), owner_(owner) {}
    void ShowModal(SettingsDialog& dialog) override;

private:
    const EditionContext& ctx_;
    QWidget* owner_;
};

}  // namespace jx
