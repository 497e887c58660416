#pragma once

// Small word rules that several of the chat's rule files share; not for callers
// outside them.

#include <QString>

namespace ChatRules::Kit {

// The first character upper-cased, the rest as it is; an empty word stays empty.
inline QString TitleCase(const QString& word) {
  if (word.isEmpty()) return word;
  return word.left(1).toUpper() + word.mid(1);
}

// "provider/model": the provider before the first "/", the rest the model; without a
// "/" the provider is empty and the whole text is the model.
inline void SplitModel(const QString& text, QString& provider, QString& model) {
  const qsizetype slash = text.indexOf(QLatin1Char('/'));
  if (slash < 0) {
    provider.clear();
    model = text;
    return;
  }
  provider = text.left(slash);
  model = text.mid(slash + 1);
}

}  // namespace ChatRules::Kit
