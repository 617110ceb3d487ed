#include "plot/PngFileDialog.h"

#include <QFileDialog>

namespace plot {
namespace {

PngFileChooser& InstalledChooser() {
    static PngFileChooser chooser;
    return chooser;
}

} // namespace

QString ChoosePngFile(QWidget* parent, const QString& startFolder) {
    if (InstalledChooser())
        return InstalledChooser()(parent, startFolder);
    return QFileDialog::getSaveFileName(parent, QStringLiteral("导出图片"), startFolder,
                                        QStringLiteral("PNG 图片(*.png)"));
}

void SetPngFileChooserForTesting(PngFileChooser chooser) {
    InstalledChooser() = std::move(chooser);
}

} // namespace plot
