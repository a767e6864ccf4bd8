-- The Tolvane database: 21 tables. Columns stand in their stored order,
-- since some statements insert without a column list.
-- Ids are 38-character GUID texts, except e_user and e_userqx, whose ids the
-- database assigns (AUTOINCREMENT: a deleted id is never used again).
-- Dates are text in the form yyyy-MM-dd.

-- scheduling models
CREATE TABLE sz_xn (
  id TEXT PRIMARY KEY NOT NULL,
  学年 TEXT,
  学期 TEXT,
  排课名称 TEXT,
  开学时间 TEXT,
  放假时间 TEXT
);

-- teaching weekdays of a model and their period counts
CREATE TABLE sz_xn_rq (
  id TEXT PRIMARY KEY NOT NULL,
  xn_id TEXT,
  上课日期 TEXT,
  上午 INTEGER,
  下午 INTEGER,
  晚上 INTEGER
);
CREATE INDEX ix_sz_xn_rq_xn ON sz_xn_rq (xn_id, 上课日期);

-- expectation conditions of a model
CREATE TABLE sz_qw (
  id TEXT PRIMARY KEY NOT NULL,
  xn_id TEXT,
  文科 TEXT,
  理科 TEXT,
  是否隔天安排 INTEGER,
  是否连排 INTEGER,
  节数 INTEGER
);
CREATE INDEX ix_sz_qw_xn ON sz_qw (xn_id);

-- restriction of one plan row
CREATE TABLE sz_jxjh (
  id TEXT PRIMARY KEY NOT NULL,
  jxjh_id TEXT,
  xn_id TEXT,
  不排课节 TEXT,
  lpjs INTEGER,
  lpcs INTEGER
);
CREATE INDEX ix_sz_jxjh_key ON sz_jxjh (jxjh_id, xn_id);
CREATE INDEX ix_sz_jxjh_xn ON sz_jxjh (xn_id);

-- class restriction
CREATE TABLE sz_bj (
  id TEXT PRIMARY KEY NOT NULL,
  bj_id TEXT,
  xn_id TEXT,
  不排课节 TEXT
);
CREATE INDEX ix_sz_bj_key ON sz_bj (bj_id, xn_id);
CREATE INDEX ix_sz_bj_xn ON sz_bj (xn_id);

-- teacher restriction
CREATE TABLE sz_js (
  id TEXT PRIMARY KEY NOT NULL,
  js_id TEXT,
  xn_id TEXT,
  不排课节 TEXT,
  是否连排 INTEGER
);
CREATE INDEX ix_sz_js_key ON sz_js (js_id, xn_id);
CREATE INDEX ix_sz_js_xn ON sz_js (xn_id);

-- course restriction
CREATE TABLE sz_kc (
  id TEXT PRIMARY KEY NOT NULL,
  kc_id TEXT,
  xn_id TEXT,
  不排课节 TEXT,
  同时排班数 INTEGER,
  连上节数 INTEGER,
  优先级 INTEGER
);
CREATE INDEX ix_sz_kc_key ON sz_kc (kc_id, xn_id);
CREATE INDEX ix_sz_kc_xn ON sz_kc (xn_id);

-- classes
CREATE TABLE info_bj (
  id TEXT PRIMARY KEY NOT NULL,
  班级 TEXT,
  级别 TEXT,
  年级 TEXT,
  文理类型 TEXT,
  分类 TEXT,
  简称 TEXT,
  简码 TEXT,
  人数 INTEGER
);

-- teachers
CREATE TABLE info_js (
  id TEXT PRIMARY KEY NOT NULL,
  姓名 TEXT,
  简码 TEXT,
  职称 TEXT,
  职务级别 TEXT,
  教研组 TEXT
);

-- courses
CREATE TABLE info_kc (
  id TEXT PRIMARY KEY NOT NULL,
  课程名 TEXT,
  课程简称 TEXT,
  简码 TEXT,
  教研组 TEXT
);

-- teaching plan rows
CREATE TABLE info_jxjh (
  id TEXT PRIMARY KEY NOT NULL,
  kc_id TEXT,
  bj_id TEXT,
  js_id TEXT,
  xn_id TEXT,
  每周课时 INTEGER
);
CREATE INDEX ix_info_jxjh_xn ON info_jxjh (xn_id);
CREATE INDEX ix_info_jxjh_bj ON info_jxjh (bj_id, kc_id);
CREATE INDEX ix_info_jxjh_js ON info_jxjh (js_id);

-- the timetable: one row per placed lesson
CREATE TABLE kcb (
  id TEXT PRIMARY KEY NOT NULL,
  jxjh_id TEXT,
  星期 INTEGER,
  课节 INTEGER
);
CREATE INDEX ix_kcb_jxjh ON kcb (jxjh_id);
CREATE INDEX ix_kcb_slot ON kcb (星期, 课节);

-- the scheduler's work list
CREATE TABLE tem_jxjh (
  id TEXT,
  bj_id TEXT,
  js_id TEXT,
  kc_id TEXT,
  每周课时 INTEGER,
  剩余课时 INTEGER,
  js TEXT,
  bj TEXT,
  kc TEXT,
  jxjh TEXT,
  lp INTEGER,
  bs INTEGER,
  lj INTEGER,
  文理类型 TEXT,
  姓名 TEXT,
  课程名 TEXT,
  班级 TEXT,
  年级 TEXT,
  级别 TEXT,
  优先级 TEXT,
  ord TEXT
);
CREATE INDEX ix_tem_jxjh_ord ON tem_jxjh (ord);

-- code tables
CREATE TABLE dm_zwjb (id TEXT PRIMARY KEY NOT NULL, 职务级别 TEXT);
CREATE TABLE dm_zc (id TEXT PRIMARY KEY NOT NULL, 职称 TEXT);
CREATE TABLE dm_fl (id TEXT PRIMARY KEY NOT NULL, 分类 TEXT);
CREATE TABLE dm_jb (id TEXT PRIMARY KEY NOT NULL, 级别 TEXT);
CREATE TABLE dm_jyz (id TEXT PRIMARY KEY NOT NULL, 教研组 TEXT);

-- users, right items and grants
CREATE TABLE e_user (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  name TEXT COLLATE NOCASE,
  pwd TEXT,
  qx TEXT COLLATE NOCASE,
  admin INTEGER
);
CREATE TABLE e_userqx (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  title TEXT COLLATE NOCASE,
  detail TEXT,
  contra TEXT COLLATE NOCASE,
  modname TEXT COLLATE NOCASE
);
CREATE TABLE e_userqxen (
  qxid INTEGER,
  userid INTEGER,
  enable INTEGER
);
CREATE INDEX ix_e_userqxen ON e_userqxen (userid, qxid);
