/*
 * Downloads pictures through one shared network manager and keeps decoded ones in a memory cache.
 * A failed download or undecodable data gives a null image and is not cached, so the next call
 * tries again.
 */
#include "components/question_card/load_picture.h"

#include <QCache>
#include <QCoreApplication>
#include <QCoro/QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>

namespace {

constexpr int kTimeoutMs = 30000;
constexpr int kCacheKiB = 64 * 1024;

QNetworkAccessManager* manager() {
    // The manager belongs to the application object; the QPointer turns null when that destroys
    // it.
    static QPointer<QNetworkAccessManager> shared;
    if (!shared)
        shared = new QNetworkAccessManager(QCoreApplication::instance());
    return shared;
}

QCache<QUrl, QImage>& cache() {
    static QCache<QUrl, QImage> images(kCacheKiB);
    return images;
}

} // namespace

QCoro::Task<QImage> loadPicture(QUrl url) {
    if (const QImage* cached = cache().object(url))
        co_return *cached;
    QNetworkRequest request(url);
    request.setTransferTimeout(kTimeoutMs);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* reply = co_await manager()->get(request);
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError)
        co_return QImage();
    QImage image = QImage::fromData(reply->readAll());
    // The cost is in KiB, at least 1: a 1024×1024 image of 4 bytes per pixel costs 4096, so 16 of
    // them fill the cache.
    if (!image.isNull())
        cache().insert(url, new QImage(image), qMax<qsizetype>(1, image.sizeInBytes() / 1024));
    co_return image;
}
