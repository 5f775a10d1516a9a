/*
 * Checks that a picture window takes the pixel size of the file it loads, refuses a missing file
 * and closes on the confirming and cancelling keys. The pictures are drawn into temporary folders
 * during the test.
 */
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include "ui/tool_image_window.h"

using namespace jx;

class ToolImageTest : public QObject {
    Q_OBJECT
private slots:
    void showsThePictureAtItsNaturalSize() {
        QTemporaryDir dir;
        const QString path = dir.path() + "/drill.png";
        // Width and height differ, so swapping them would fail the comparisons.
        QImage img(321, 123, QImage::Format_RGB32);
        img.fill(Qt::red);
        QVERIFY(img.save(path));
        ToolImageWindow w;
        QVERIFY(w.SetPicture(path));
        QCOMPARE(w.size(), QSize(321, 123));
        QCOMPARE(w.imgTool->geometry(), QRect(0, 0, 321, 123));
        QCOMPARE(w.imgTool->pixmap().size(), QSize(321, 123));
        QVERIFY(!w.SetPicture(dir.path() + "/missing.png"));
    }

    void enterAndEscapeBothClose() {
        QTemporaryDir dir;
        const QString path = dir.path() + "/drill.png";
        QImage img(40, 30, QImage::Format_RGB32);
        img.fill(Qt::blue);
        QVERIFY(img.save(path));
        // Qt reports the main and keypad Enter keys separately. Each pass opens a new window,
        // since the last one is closed.
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
            ToolImageWindow w;
            QVERIFY(w.SetPicture(path));
            w.show();
            QTest::keyClick(&w, key);
            QVERIFY2(!w.isVisible(), qPrintable(QString::number(key, 16)));
        }
    }
};

QTEST_MAIN(ToolImageTest)
#include "tool_image_test.moc"
