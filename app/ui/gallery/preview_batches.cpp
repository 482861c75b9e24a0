#include "app/ui/gallery/preview_batches.h"

#include <QMetaObject>
#include <atomic>
#include <thread>

#include "platform/core/task_pool.h"

namespace kartolino {

struct PreviewBatches::TBatch {
  uint64_t Number = 0;
  dtp::TCancel Cancel;
  std::atomic<bool> Done{false};
  std::jthread Thread;
};

PreviewBatches::PreviewBatches(QObject* owner) : m_Owner(owner) {}

PreviewBatches::~PreviewBatches() {
  for (const auto& batch : m_Batches) batch->Cancel.Cancel();
  // Joined here: the pictures being drawn end before the owner goes.
  m_Batches.clear();
}

void PreviewBatches::Start(int count, std::function<QImage(int)> draw,
                           std::function<void(int, QImage)> deliver) {
  Cancel();
  Reap();
  if (count <= 0) return;
  auto batch = std::make_unique<TBatch>();
  TBatch* b = batch.get();
  b->Number = m_Current = ++m_Last;
  // The thread hands the batch to the pool and takes part in it; the window's thread only
  // receives the pictures.
  b->Thread = std::jthread([this, b, count, draw = std::move(draw), deliver = std::move(deliver)] {
    try {
      dtp::TTaskPool::Shared().ForEach(count, [&](int index, int) {
        b->Cancel.Check();
        QImage picture = draw(index);
        if (b->Cancel.Cancelled()) return;
        QMetaObject::invokeMethod(
            m_Owner,
            [this, number = b->Number, index, picture = std::move(picture), deliver] {
              // A batch cancelled since delivers nothing more.
              if (number == m_Current) deliver(index, picture);
            },
            Qt::QueuedConnection);
      });
    } catch (const dtp::ECancelled&) {
      // Stopped: the pictures not started are not drawn.
    } catch (const std::exception&) {
      // `draw` reports a picture it cannot draw as a null one; nothing else is expected.
    }
    // After every picture of the batch in the owner's queue: the batch is over.
    QMetaObject::invokeMethod(
        m_Owner,
        [this, number = b->Number] {
          if (number == m_Current) m_Current = 0;
        },
        Qt::QueuedConnection);
    b->Done.store(true);
  });
  m_Batches.push_back(std::move(batch));
}

void PreviewBatches::Cancel() {
  for (const auto& batch : m_Batches) batch->Cancel.Cancel();
  m_Current = 0;
}

bool PreviewBatches::Running() const {
  return m_Current != 0;
}

void PreviewBatches::Reap() {
  std::erase_if(m_Batches, [](const std::unique_ptr<TBatch>& b) { return b->Done.load(); });
}

std::vector<QImage> PreviewBatches::DrawNow(int count, const std::function<QImage(int)>& draw) {
  std::vector<QImage> pictures(static_cast<size_t>(std::max(count, 0)));
  dtp::TTaskPool::Shared().ForEach(
      count, [&](int index, int) { pictures[static_cast<size_t>(index)] = draw(index); });
  return pictures;
}

} // namespace kartolino
