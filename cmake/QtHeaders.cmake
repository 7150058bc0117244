# The Qt headers that most files of the main program include, precompiled once per library so that a
# first build does not parse them again for every file (a Qt file spends most of its compile time
# there). Lists only; each library names them in target_precompile_headers.
set(TARNSIZE_QT_CORE_HEADERS
  <QByteArray> <QDate> <QDir> <QFile> <QFileInfo> <QList> <QLocale> <QRegularExpression> <QSaveFile>
  <QSqlDatabase> <QSqlError> <QSqlQuery> <QString> <QStringList> <QTextCursor> <QTextDocument> <QTextTable>
  <QVariant>)
set(TARNSIZE_QT_WIDGETS_HEADERS
  <QApplication> <QComboBox> <QDialog> <QGridLayout> <QGroupBox> <QHBoxLayout> <QHeaderView> <QKeyEvent>
  <QLabel> <QLineEdit> <QPushButton> <QTableWidget> <QVBoxLayout> <QWidget>)
