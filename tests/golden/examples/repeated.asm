program MyTarvek;

var
  a,b,c,d,e: integer;

function CompileTest(InpVar: integer): integer; stdcall;
begin
  asm
	pushad		{запоминаем регистры}
	mov	eax,InpVar
	mov	a,eax	{ 1:	:= (a, InpVar) }
	mov	eax,7
	mov	b,eax	{ 2:	:= (b, 7) }
	mov	eax,a
	add	eax,b	{ 3:	+ (a, b) }
	mov	ecx,eax
	dec	eax	{ 4:	- (^3, 1) }
	mov	ebx,eax
	mov	c,eax	{ 5:	:= (c, ^4) }
	mov	eax,ebx
	mov	d,eax	{ 6:	:= (d, ^4) }
	mov	eax,c
	add	eax,d	{ 7:	+ (c, d) }
	mov	ebx,eax
	sub	eax,ecx	{ 8:	- (^3, ^7) }
	neg	eax
	sub	eax,eax	{ 9:	- (^8, ^8) }
	mov	e,eax	{ 10:	:= (e, ^9) }
	mov	eax,ebx
	add	eax,e	{ 11:	+ (^7, e) }
	mov	Result,eax	{ 12:	:= (CompileTest, ^11) }
	nop		{ 13:	nop (0, 0) }
	popad		{восстанавливаем регистры}
  end;
end;

var InpVar: integer;

begin
  readln(InpVar);
  writeln(CompileTest(InpVar));
  readln;
end.
