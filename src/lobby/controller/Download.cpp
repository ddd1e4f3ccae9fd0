/*
 * Puts the retry policy and the "download" scene on top of the base controller's hooks. The
 * failure count rises in afterError and goes back to 0 on a stored file or the player's retry, so
 * only an unbroken run of failures uses up the automatic attempts.
 */
#include "lobby/controller/Download.h"

#include "core/Application.h"
#include "core/application/view/Manager.h"
#include "lobby/model/Download.h"

namespace lobby::controller {

void Download::continueDownloading() {
    DownloadController::continueDownloading();
    // sceneShown_ is never cleared, so a later pass through here does not redirect again.
    if (getStatus() != core::application::DownloadModel::IN_PROGRESS || sceneShown_) return;
    sceneShown_ = true;
    if (auto lobbyApp = core::lobbyApplication()) lobbyApp->view->redirect("download");
}

void Download::afterError(bool permanent) {
    ++failuresInARow_;
    // With a limit of 3, failures 1 to 3 schedule a retry and the 4th sets `failed`.
    if (!permanent && failuresInARow_ <= MAX_AUTOMATIC_RETRIES) return scheduleRetry();
    if (auto m = getModel<model::Download>("download")) m->failed.set(true);
    // The scene shows the failure from here on; the player's retry goes on.
    if (auto lobbyApp = core::lobbyApplication(); lobbyApp && !sceneShown_) {
        sceneShown_ = true;
        lobbyApp->view->redirect("download");
    }
}

void Download::afterFileStored(std::int64_t) { failuresInARow_ = 0; }

void Download::retry() {
    failuresInARow_ = 0;
    if (auto m = getModel<model::Download>("download")) m->failed.set(false);
    resumeDownload();
}

void Download::onRetry() {
    if (getStatus() == core::application::DownloadModel::ERROR) resumeDownload();
    else continueDownloading();
}

}  // namespace lobby::controller
