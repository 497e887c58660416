// The mesh verb's answer as a study panel reads it: the text before the first NUL byte
// is the run's standard output, the rest the surface file beside it ("surface.json"
// in the run folder), read by ReadMeshAnswer.

#include "FuzzTarget.h"
#include "records/MeshAnswer.h"

#include <QByteArray>
#include <QFileInfo>
#include <QString>

#include <cstring>

KESK_FUZZ_TARGET(mesh_answer) {
  const char* bytes = reinterpret_cast<const char*>(data);
  const void* nul = size > 0 ? std::memchr(bytes, 0, size) : nullptr;
  const size_t cut = nul ? size_t(static_cast<const char*>(nul) - bytes) : size;
  const QString answerText = QString::fromUtf8(bytes, qsizetype(cut));
  const size_t rest = nul ? size - cut - 1 : 0;
  const QString surface = QString::fromStdString(
      KeskFuzz::Scratch("surface.json", nul ? data + cut + 1 : data + size, rest));
  MeshAnswer answer;
  answer.said = QStringLiteral("kept");
  QString why;
  for (const int order : {1, 2}) {
    if (!ReadMeshAnswer(answerText, QFileInfo(surface).absolutePath(), order, answer, why)) {
      // A refusal carries its sentence and leaves what the panel held.
      KESK_FUZZ_EXPECT(!why.isEmpty());
      KESK_FUZZ_EXPECT(answer.said == QLatin1String("kept") && !answer.field.read);
      return;
    }
    // What the viewport's solver-mesh overlay indexes without checking again.
    const FieldRecord& field = answer.field;
    const qsizetype vertexCount = field.vertices.size() / 3;
    KESK_FUZZ_EXPECT(field.read && vertexCount > 0 && field.vertices.size() % 3 == 0);
    KESK_FUZZ_EXPECT(!field.triangles.isEmpty() && field.triangles.size() % 3 == 0);
    for (const qint32 index : field.triangles) KESK_FUZZ_EXPECT(index >= 0 && index < vertexCount);
    KESK_FUZZ_EXPECT(field.meshOrder == order && field.columns.isEmpty());
    KESK_FUZZ_EXPECT(answer.said.contains(QLatin1String(" nodes, ")) && answer.said.contains(QLatin1String(" mm")));
    KESK_FUZZ_EXPECT(ShortMeshSaid(answer.said).endsWith(QLatin1String(" elements")));
    answer = MeshAnswer();
    answer.said = QStringLiteral("kept");
  }
}
