/*
 * Routes the PNG save dialog through a replaceable chooser. A function-local static holds the
 * chooser set by tests. ChoosePngFile calls that chooser when it is set, and QFileDialog
 * otherwise.
 */
#include "plot/PngFileDialog.h"

#include <QCoreApplication>
#include <QFileDialog>

namespace plot {
namespace {

PngFileChooser& InstalledChooser() {
    // A function-local static is built on first use, so it exists even before any test installs a
    // chooser.
    static PngFileChooser chooser;
    return chooser;
}

} // namespace

QString ChoosePngFile(QWidget* parent, const QString& startFolder) {
    if (InstalledChooser())
        return InstalledChooser()(parent, startFolder);
    return QFileDialog::getSaveFileName(
        parent, QCoreApplication::translate("plot::PngFileDialog", "导出图片"), startFolder,
        QCoreApplication::translate("plot::PngFileDialog", "PNG 图片(*.png)"));
}

void SetPngFileChooserForTesting(PngFileChooser chooser) {
    InstalledChooser() = std::move(chooser);
}

} // namespace plot
