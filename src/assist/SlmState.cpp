#include "assist/SlmState.h"

SlmState::SlmState(QObject* parent) : QObject(parent) {}

void SlmState::SetSubject(const SlmSubject& next) {
  subject = next;
  subjectSet = true;
  emit SubjectChanged();
}

void SlmState::ClearSubject() {
  subject = SlmSubject();
  subjectSet = false;
  emit SubjectChanged();
}
