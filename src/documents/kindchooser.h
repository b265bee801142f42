// File New with several document kinds: asks which kind of document to create.
#pragma once

#include "columns.h"

#include <QDialog>

class QListWidget;

class KindChooser final : public QDialog
{
    Q_OBJECT
public:
    explicit KindChooser(QWidget *parent = nullptr);

    DocKind chosen() const;
    void choose(DocKind kind);
    QListWidget *list() const { return m_list; }

private:
    QListWidget *m_list = nullptr;
};
