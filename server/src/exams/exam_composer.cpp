#include "exams/exam_composer.h"

#include "catalog/catalog_store.h"
#include "catalog/question_store.h"
#include "exams/exam_store.h"
#include "learning/learning_store.h"
#include "learning/question_progress.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace velmora {

ExamComposer::ExamComposer(Connection& c, std::int64_t userId, const std::string& category, std::int64_t now)
    : c_(c)
    , category_(category)
    , now_(now)
    , random_(std::random_device{}()) {
    for (const auto& active : LearningStore::activeQuestions(c, userId, category, std::nullopt)) {
        Candidate q{active.id, active.chapterId};
        q.seen = active.seen();
        if (active.progress) {
            const auto& p = *active.progress;
            q.learned = QuestionProgress::learned(p.streak, p.lastCorrectAt, now);
            q.wrong = p.wrongTotal > 0 && !q.learned;
            q.due = q.learned && QuestionProgress::due(p.streak, p.lastCorrectAt, now);
        }
        pool_.push_back(q);
    }
}

std::vector<std::int64_t> ExamComposer::compose(const std::string& mode,
                                                std::optional<std::int64_t> chapterId, int count) {
    if (mode == "simulare" || mode == "exercitiu")
        return weighted(count);
    if (mode == "capitol") {
        const auto chapter = *chapterId;
        Pick pick;
        for (const auto& q : pool_)
            if (q.chapter == chapter)
                pick.push_back(&q);
        return take(std::move(pick), count);
    }
    if (mode == "invatare") {
        // What is not known yet comes first: mistakes, then unseen, then the rest.
        Pick pick;
        for (const auto& q : pool_)
            if (!chapterId || q.chapter == *chapterId)
                pick.push_back(&q);
        std::shuffle(pick.begin(), pick.end(), random_);
        std::stable_sort(pick.begin(), pick.end(), [](const Candidate* a, const Candidate* b) {
            const auto rank = [](const Candidate* q) {
                return q->wrong ? 0 : !q->seen ? 1 : q->learned ? 3 : 2;
            };
            return rank(a) < rank(b);
        });
        pick.resize(std::min<std::size_t>(pick.size(), shortTest));
        return take(std::move(pick), shortTest);
    }
    if (mode == "greseli")
        return take(where([](const Candidate& q) { return q.wrong; }), count);
    if (mode == "noi")
        return take(where([](const Candidate& q) { return !q.seen; }), shortTest);
    if (mode == "repetare")
        return take(where([](const Candidate& q) { return q.due; }), count);
    if (mode == "zilnic")
        return daily(count);
    return traps(count);
}

ExamComposer::Pick ExamComposer::where(bool (*keep)(const Candidate&)) {
    Pick pick;
    for (const auto& q : pool_)
        if (keep(q))
            pick.push_back(&q);
    return pick;
}

std::vector<std::int64_t> ExamComposer::take(Pick pick, int count) {
    std::shuffle(pick.begin(), pick.end(), random_);
    pick.resize(std::min<std::size_t>(pick.size(), std::size_t(std::max(count, 0))));
    std::vector<std::int64_t> ids;
    for (const auto* q : pick)
        ids.push_back(q->id);
    return ids;
}

std::vector<std::int64_t> ExamComposer::weighted(int count) {
    std::map<std::int64_t, Pick> byChapter;
    for (const auto& q : pool_)
        byChapter[q.chapter].push_back(&q);
    std::map<std::int64_t, double> weight;
    for (const auto& [chapter, w] : CatalogStore::weights(c_, category_))
        if (byChapter.count(chapter))
            weight[chapter] = w;
    if (weight.empty())
        for (const auto& [chapter, questions] : byChapter)
            weight[chapter] = double(questions.size());
    // A chapter without a weight of its own gives questions only when the weighted ones run out, so that
    // a simulation is full whenever the category holds enough questions.
    for (const auto& [chapter, questions] : byChapter)
        weight.emplace(chapter, 0.0);

    // Largest remainder, capped by what each chapter holds; what a small chapter cannot give
    // goes to the others in the order of their weight.
    double total = 0;
    for (const auto& [chapter, w] : weight)
        total += w;
    std::map<std::int64_t, int> share;
    std::vector<std::pair<double, std::int64_t>> remainders;
    int given = 0;
    for (const auto& [chapter, w] : weight) {
        const double exact = total > 0 ? count * w / total : 0;
        share[chapter] = std::min(int(std::floor(exact)), int(byChapter[chapter].size()));
        given += share[chapter];
        remainders.emplace_back(exact - std::floor(exact) + w / total, chapter);
    }
    std::sort(remainders.rbegin(), remainders.rend());
    for (const bool weightedOnly : {true, false}) {
        for (bool progress = true; given < count && progress;) {
            progress = false;
            for (const auto& [fraction, chapter] : remainders) {
                if (weightedOnly && weight[chapter] == 0)
                    continue;
                if (given < count && share[chapter] < int(byChapter[chapter].size())) {
                    ++share[chapter];
                    ++given;
                    progress = true;
                }
            }
        }
    }
    std::vector<std::int64_t> ids;
    for (const auto& [chapter, n] : share)
        for (auto id : take(byChapter[chapter], n))
            ids.push_back(id);
    std::shuffle(ids.begin(), ids.end(), random_);
    return ids;
}

std::vector<std::int64_t> ExamComposer::daily(int count) {
    // Weak chapters: the two with the smallest learned share.
    std::map<std::int64_t, std::pair<int, int>> chapters; // learned, all
    for (const auto& q : pool_) {
        chapters[q.chapter].first += q.learned;
        ++chapters[q.chapter].second;
    }
    std::vector<std::pair<double, std::int64_t>> shares;
    for (const auto& [chapter, n] : chapters)
        shares.emplace_back(double(n.first) / n.second, chapter);
    std::sort(shares.begin(), shares.end());
    std::set<std::int64_t> weak;
    for (std::size_t i = 0; i < std::min<std::size_t>(2, shares.size()); ++i)
        weak.insert(shares[i].second);

    std::vector<Pick> sources = {where([](const Candidate& q) { return q.due; }),
                                 where([](const Candidate& q) { return q.wrong; }),
                                 {},
                                 where([](const Candidate& q) { return !q.seen; })};
    for (const auto& q : pool_)
        if (weak.count(q.chapter) && !q.learned)
            sources[2].push_back(&q);
    for (auto& source : sources)
        std::shuffle(source.begin(), source.end(), random_);

    // Round robin over the four sources so each is represented, without repeating a question.
    std::set<std::int64_t> chosen;
    std::vector<std::int64_t> ids;
    std::vector<std::size_t> next(sources.size(), 0);
    for (bool progress = true; int(ids.size()) < count && progress;) {
        progress = false;
        for (std::size_t i = 0; i < sources.size() && int(ids.size()) < count; ++i) {
            while (next[i] < sources[i].size() && chosen.count(sources[i][next[i]]->id))
                ++next[i];
            if (next[i] < sources[i].size()) {
                const auto id = sources[i][next[i]++]->id;
                chosen.insert(id);
                ids.push_back(id);
                progress = true;
            }
        }
    }
    std::shuffle(ids.begin(), ids.end(), random_);
    return ids;
}

std::vector<std::int64_t> ExamComposer::traps(int count) {
    auto ids = ExamStore::mostMissed(c_, category_, count);
    // While few have answered, the questions the editors marked as traps fill the test.
    for (const auto id : QuestionStore::taggedTraps(c_, category_)) {
        if (int(ids.size()) >= count)
            break;
        if (std::find(ids.begin(), ids.end(), id) == ids.end())
            ids.push_back(id);
    }
    return ids;
}

void ExamComposer::refreshStatistics(Connection& c, std::int64_t now) {
    // Every answer ever given goes into them.
    const std::string today = std::to_string(now / QuestionProgress::day);
    if (ExamStore::statisticsDay(c) != today)
        ExamStore::countStatistics(c, today);
}

} // namespace velmora
