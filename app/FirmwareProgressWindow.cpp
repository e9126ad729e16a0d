#include "FirmwareProgressWindow.h"

#include "core/TranslationManager.h"

DiceInterface::ProgressHandler FirmwareProgressWindow::makeProgressHandler()
{
    auto progressWindow = std::make_shared<FirmwareProgressWindow>();
    return [progressWindow] (const DiceInterface::UploadProgress& progress) { progressWindow->show (progress); };
}

void FirmwareProgressWindow::show (const DiceInterface::UploadProgress& progress)
{
    using Stage = DiceInterface::UploadProgress::Stage;
    switch (progress.stage)
    {
        case Stage::started:
            shownProgress = 0.0;
            shownStatus = progress.status;
            window = std::make_unique<juce::AlertWindow> (translateText ("Firmware progress..."), shownStatus,
                                                          juce::MessageBoxIconType::NoIcon);
            window->addProgressBarComponent (shownProgress);
            window->enterModalState();
            break;
        case Stage::running:
            if (window == nullptr)
                return;
            shownProgress = progress.fraction;
            if (progress.status != shownStatus)
                window->setMessage (shownStatus = progress.status);
            break;
        case Stage::ended:
            if (window != nullptr)
                window->exitModalState (0);
            window.reset();
            break;
    }
}
