#include "components/video_youtube/video_tile.h"
#include "components/video_youtube/video_grila.h"
#include "components/video_youtube/youtube_id.h"

#include <QLabel>
#include <QTest>

class TestVideoYoutube : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void recognisesId_data();
    void recognisesId();
    void choosesTarget_data();
    void choosesTarget();
    void nothingPlayableShowsFallbackOrNothing_data();
    void nothingPlayableShowsFallbackOrNothing();
    void tileOpensOnClick();
};

void TestVideoYoutube::recognisesId_data() {
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("id"); // null: refused
    const QString id = QStringLiteral("dQw4w9WgXcQ");
    QTest::newRow("short link") << "https://youtu.be/dQw4w9WgXcQ" << id;
    QTest::newRow("short link, http, trailing query") << "http://youtu.be/dQw4w9WgXcQ?t=42" << id;
    QTest::newRow("watch, v first") << "https://www.youtube.com/watch?v=dQw4w9WgXcQ" << id;
    QTest::newRow("watch, v after another parameter")
        << "https://youtube.com/watch?feature=share&v=dQw4w9WgXcQ" << id;
    QTest::newRow("mobile watch") << "https://m.youtube.com/watch?v=dQw4w9WgXcQ&t=1s" << id;
    QTest::newRow("embed") << "https://www.youtube.com/embed/dQw4w9WgXcQ" << id;
    QTest::newRow("no-cookie embed") << "https://www.youtube-nocookie.com/embed/dQw4w9WgXcQ" << id;
    QTest::newRow("no-cookie shorts") << "http://youtube-nocookie.com/shorts/dQw4w9WgXcQ" << id;
    QTest::newRow("shorts") << "https://youtube.com/shorts/dQw4w9WgXcQ" << id;
    QTest::newRow("live") << "https://m.youtube.com/live/dQw4w9WgXcQ?si=x" << id;
    QTest::newRow("id with _ and -") << "https://youtu.be/a_b-C_d-E_f"
                                     << "a_b-C_d-E_f";
    QTest::newRow("white space around") << "  \thttps://youtu.be/dQw4w9WgXcQ \n" << id;
    QTest::newRow("longer id keeps the first 11") << "https://youtu.be/dQw4w9WgXcQXYZ" << id;
    QTest::newRow("v after #") << "https://www.youtube.com/watch?a=1#x&v=dQw4w9WgXcQ" << QString();
    QTest::newRow("10 characters then end") << "https://youtu.be/dQw4w9WgXc" << QString();
    QTest::newRow("10 characters then a dot") << "https://youtu.be/dQw4w9WgXc.Q" << QString();
    QTest::newRow("space inside the prefix") << "https:// youtu.be/dQw4w9WgXcQ" << QString();
    QTest::newRow("domain in capitals") << "https://YOUTU.BE/dQw4w9WgXcQ" << QString();
    QTest::newRow("scheme in capitals") << "HTTPS://youtu.be/dQw4w9WgXcQ" << QString();
    QTest::newRow("short domain with watch") << "https://youtu.be/watch?v=dQw4w9WgXcQ" << QString();
    QTest::newRow("main domain without path kind") << "https://youtube.com/dQw4w9WgXcQ" << QString();
    QTest::newRow("other prefix") << "https://music.youtube.com/watch?v=dQw4w9WgXcQ" << QString();
    QTest::newRow("other host") << "https://vimeo.com/123456789012" << QString();
    QTest::newRow("empty") << "" << QString();
}

void TestVideoYoutube::recognisesId() {
    QFETCH(QString, link);
    QFETCH(QString, id);
    const std::optional<QString> found = youtubeId(link);
    QCOMPARE(found.has_value(), !id.isNull());
    if (found)
        QCOMPARE(*found, id);
}

void TestVideoYoutube::choosesTarget_data() {
    QTest::addColumn<QStringList>("links");
    QTest::addColumn<QStringList>("playlist");
    QTest::addColumn<QString>("target"); // null: nothing to open
    QTest::addColumn<QString>("thumbnail");
    const QString x = QStringLiteral("https://youtu.be/XXXXXXXXXXX");
    QTest::newRow("playlist without repeating the first")
        << QStringList{x} << QStringList{"XXXXXXXXXXX", "YYYYYYYYYYY", "ZZZZZZZZZZZ"}
        << "https://www.youtube.com/watch_videos?video_ids=XXXXXXXXXXX,YYYYYYYYYYY,ZZZZZZZZZZZ"
        << "https://i.ytimg.com/vi/XXXXXXXXXXX/hqdefault.jpg";
    QTest::newRow("single video") << QStringList{x} << QStringList{}
                                  << "https://www.youtube.com/watch?v=XXXXXXXXXXX"
                                  << "https://i.ytimg.com/vi/XXXXXXXXXXX/hqdefault.jpg";
    QTest::newRow("queue of only the first id")
        << QStringList{x} << QStringList{"XXXXXXXXXXX"} << "https://www.youtube.com/watch?v=XXXXXXXXXXX"
        << "https://i.ytimg.com/vi/XXXXXXXXXXX/hqdefault.jpg";
    QTest::newRow("other site first: only the first counts")
        << QStringList{" https://example.org/film.mp4 ", x} << QStringList{"YYYYYYYYYYY"}
        << "https://example.org/film.mp4" << QString();
    QTest::newRow("empty list") << QStringList{} << QStringList{"YYYYYYYYYYY"} << QString() << QString();
    QTest::newRow("only a blank entry") << QStringList{""} << QStringList{} << QString() << QString();
    QTest::newRow("only white space")
        << QStringList{" \t "} << QStringList{"YYYYYYYYYYY"} << QString() << QString();
    QTest::newRow("blank entries are not links")
        << QStringList{"", "  ", x} << QStringList{} << "https://www.youtube.com/watch?v=XXXXXXXXXXX"
        << "https://i.ytimg.com/vi/XXXXXXXXXXX/hqdefault.jpg";
    QTest::newRow("first link not an address")
        << QStringList{"video la capitolul 3", x} << QStringList{} << QString() << QString();
    QTest::newRow("first link without a scheme")
        << QStringList{"example.org/film.mp4"} << QStringList{} << QString() << QString();
}

void TestVideoYoutube::choosesTarget() {
    QFETCH(QStringList, links);
    QFETCH(QStringList, playlist);
    QFETCH(QString, target);
    QFETCH(QString, thumbnail);
    const VideoGrila::Alegere alegere = VideoGrila::alege(links, playlist);
    QCOMPARE(alegere.target.has_value(), !target.isNull());
    if (alegere.target)
        QCOMPARE(alegere.target->toString(), target);
    QCOMPARE(alegere.thumbnail.has_value(), !thumbnail.isNull());
    if (alegere.thumbnail)
        QCOMPARE(alegere.thumbnail->toString(), thumbnail);
}

void TestVideoYoutube::nothingPlayableShowsFallbackOrNothing_data() {
    QTest::addColumn<QStringList>("links");
    QTest::newRow("empty list") << QStringList{};
    QTest::newRow("blank entry") << QStringList{""};
    QTest::newRow("white space, then an entry that is no address")
        << QStringList{"  ", "video la capitolul 3", "https://youtu.be/XXXXXXXXXXX"};
}

void TestVideoYoutube::nothingPlayableShowsFallbackOrNothing() {
    QFETCH(QStringList, links);
    QWidget window;
    auto* fallback =
        new QLabel(QStringLiteral("Video-ul nu se poate încărca acum. Încearcă puțin mai târziu."));
    auto* withFallback = new VideoGrila(links, {}, fallback, new QLabel(QStringLiteral("titlu")), &window);
    auto* bare = new VideoGrila(links, {}, nullptr, nullptr, &window);
    window.show();
    QVERIFY(!withFallback->placa());
    QVERIFY(!withFallback->findChild<VideoTile*>());
    QCOMPARE(fallback->parentWidget(), withFallback);
    QVERIFY(fallback->isVisible());
    QVERIFY(!bare->placa());
    QCOMPARE(bare->sizeHint(), QSize(0, 0));
}

void TestVideoYoutube::tileOpensOnClick() {
    QWidget window;
    auto* tile =
        new VideoGrila({QStringLiteral("https://youtu.be/XXXXXXXXXXX")}, {}, nullptr, nullptr, &window);
    window.show();
    QVERIFY(tile->placa());
    QCOMPARE(tile->placa()->heightForWidth(1600), 900);
    QTest::mouseClick(tile->placa(), Qt::LeftButton); // no browser here: nothing is reported
}

QTEST_MAIN(TestVideoYoutube)
#include "test_video_youtube.moc"
