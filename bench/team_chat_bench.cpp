// bench/team_chat_bench.cpp: a team chat of 10,000 messages offscreen, drawn by the chat panel's
// model and delegate in one list view: a message appended and the list scrolled to its end, each
// step to its painted frame (median and p95 in milliseconds; goal under 16 ms).
#include "app/profile/chat_message_list.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QListView>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

using namespace brevadine;
using namespace brevadine::app;

constexpr int kMessages = 10'000;

protocol::ChatMessage messageNumber(int n)
{
    protocol::AuthorProfile author;
    author.penName = n % 3 ? QStringLiteral("Ada") : QStringLiteral("Bea");
    protocol::ChatMessage message{.teamId = protocol::Uuid::random(),
                                  .content = QStringLiteral("Message %1: the second act needs another scene before the storm, "
                                                            "and the river chapter could lose a page or two.").arg(n),
                                  .sentAt = protocol::Timestamp::fromMillisecondsSinceEpoch(1'700'000'000'000 + n * 1000LL)};
    message.author = author;
    return message;
}

double percentile(std::vector<double> values, double at)
{
    std::ranges::sort(values);
    return values[std::min(values.size() - 1, size_t(at * double(values.size())))];
}

void BM_ChatAppendAndScrollToEnd(benchmark::State &state)
{
    ChatState chat;
    for (int n = 0; n < kMessages; ++n)
        chat.messages.push_back(messageNumber(n));
    ChatMessageModel model;
    model.setChat(chat, true);
    QListView view;
    view.setModel(&model);
    view.setItemDelegate(new ChatBubbleDelegate(&view));
    view.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view.setResizeMode(QListView::Adjust);
    view.resize(320, 400);
    view.show();
    view.scrollToBottom();
    QApplication::processEvents();
    std::vector<double> frames;
    int next = kMessages;
    for (auto _ : state) {
        chat.messages.push_back(messageNumber(next++));
        QElapsedTimer timer;
        timer.start();
        model.setChat(chat, true);
        QApplication::processEvents();   // the list's layout of the new row
        view.scrollToBottom();
        view.viewport()->repaint();
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        frames.push_back(ms);
        state.SetIterationTime(ms / 1e3);
    }
    state.counters["messages"] = double(next);
    state.counters["median_ms"] = percentile(frames, 0.5);
    state.counters["p95_ms"] = percentile(frames, 0.95);
}
BENCHMARK(BM_ChatAppendAndScrollToEnd)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);

} // namespace
