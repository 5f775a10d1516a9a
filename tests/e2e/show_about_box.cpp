// Shows one edition's about box, as Help > About shows it, for the screenshot script
// (the program itself is built for one edition only).
//   show_about_box <product name>
#include <QApplication>

#include "app/edition.h"
#include "shell/about_box.h"
#include "ui/frm_about.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    Q_INIT_RESOURCE(resources);
    QFont arial = QApplication::font();
    arial.setFamily("Arial");
    QApplication::setFont(arial);
    const jx::EditionContext ctx = jx::MakeEditionContext(argc > 1 ? argv[1] : "Jentrix");
    jx::frmAbout about(jx::MakeAboutBox(ctx, JENTRIX_VERSION_MAJOR, JENTRIX_VERSION_MINOR, JENTRIX_VERSION_PATCH),
                       nullptr);
    return about.exec() == QDialog::Accepted ? 0 : 1;
}
