#include "lobby/controller/Download.h"

#include "core/Application.h"
#include "core/application/view/Manager.h"

namespace lobby::controller {

void Download::continueDownloading() {
    DownloadController::continueDownloading();
    if (getStatus() != core::application::DownloadModel::IN_PROGRESS || sceneShown_) return;
    sceneShown_ = true;
    if (auto lobbyApp = core::lobbyApplication()) lobbyApp->view->redirect("download");
}

void Download::onRetry() {
    if (getStatus() == core::application::DownloadModel::ERROR) resumeDownload();
    else continueDownloading();
}

}  // namespace lobby::controller
