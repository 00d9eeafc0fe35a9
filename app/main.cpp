// The matrix application: creates the main window and runs until it closes.
#include <QApplication>
#include <QMessageBox>

#include <exception>
#include <memory>

#include "Kelvoruse.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    std::unique_ptr<TMatrixForm> MatrixForm;
    try {
        MatrixForm = std::make_unique<TMatrixForm>();
    } catch (const std::exception& e) {
        QMessageBox::critical(nullptr, QStringLiteral("Error"), QString::fromUtf8(e.what()));
        return 1;
    }
    MatrixForm->show();
    return app.exec();
}
